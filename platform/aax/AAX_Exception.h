#pragma once
// Failures of host calls as exceptions: a checked result raises ResultError when a failing code is stored.
#include <stdexcept>
#include <string>

#include "AAX.h"

namespace AAX
{
// Readable name of a result code, e.g. "AAX_ERROR_NULL_OBJECT (-20004)".
std::string AsStringResult(AAX_Result inResult);

namespace Exception
{
class ResultError : public std::runtime_error
{
public:
  explicit ResultError(AAX_Result inResult);
  AAX_Result Result() const { return mResult; }

private:
  AAX_Result mResult;
};
} // namespace Exception
} // namespace AAX

// Holds AAX_SUCCESS; storing any other code raises AAX::Exception::ResultError instead.
class AAX_CheckedResult
{
public:
  AAX_CheckedResult() = default;
  AAX_CheckedResult& operator=(AAX_Result inResult);
  operator AAX_Result() const { return mResult; }

private:
  AAX_Result mResult = AAX_SUCCESS;
};
