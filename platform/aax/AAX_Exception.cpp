/*
 * Gives result codes readable names and turns a failing code stored in an AAX_CheckedResult into a
 * thrown ResultError carrying that code.
 */
#include "AAX_Exception.h"

namespace
{
const char* ResultName(AAX_Result result)
{
  switch (result)
  {
    case AAX_SUCCESS: return "AAX_SUCCESS";
    case AAX_ERROR_NULL_OBJECT: return "AAX_ERROR_NULL_OBJECT";
    case AAX_ERROR_INVALID_ARGUMENT: return "AAX_ERROR_INVALID_ARGUMENT";
    case AAX_ERROR_DUPLICATE_EFFECT_ID: return "AAX_ERROR_DUPLICATE_EFFECT_ID";
    case AAX_ERROR_NULL_ARGUMENT: return "AAX_ERROR_NULL_ARGUMENT";
    case AAX_ERROR_UNKNOWN_EXCEPTION: return "AAX_ERROR_UNKNOWN_EXCEPTION";
    // Unknown codes get a generic name, but AsStringResult still appends the number, e.g. "AAX
    // result (-5)".
    default: return "AAX result";
  }
}
} // namespace

std::string AAX::AsStringResult(AAX_Result inResult)
{
  return std::string(ResultName(inResult)) + " (" + std::to_string(inResult) + ")";
}

AAX::Exception::ResultError::ResultError(AAX_Result inResult)
  : std::runtime_error(AsStringResult(inResult))
  , mResult(inResult)
{
}

AAX_CheckedResult& AAX_CheckedResult::operator=(AAX_Result inResult)
{
  // It throws before storing, so the held result stays AAX_SUCCESS.
  if (inResult != AAX_SUCCESS)
    throw AAX::Exception::ResultError(inResult);
  mResult = inResult;
  return *this;
}
