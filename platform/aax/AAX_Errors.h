#pragma once
// Result codes of the AAX library stand-in: 0 is success, failures are negative.

enum AAX_EError : int
{
  AAX_SUCCESS = 0,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_INVALID_ARGUMENT = -20008,
  AAX_ERROR_DUPLICATE_EFFECT_ID = -20016,
  AAX_ERROR_NULL_ARGUMENT = -20026,
  AAX_ERROR_UNKNOWN_EXCEPTION = -20030,
};
