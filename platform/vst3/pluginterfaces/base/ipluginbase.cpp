/*
 * Fills the factory's fixed-width records from C strings. The fields start zeroed, so each copy of
 * at most N-1 bytes leaves a NUL at the end and zeros after the text.
 */
#include "pluginterfaces/base/ipluginbase.h"

namespace Steinberg {

namespace {
// Copies text into a fixed field, truncated so that the last byte stays NUL; the rest stays zero.
template <size_t N>
void CopyField(char8 (&field)[N], const char8* text) {
  // A null text leaves the field all zeros, i.e. empty.
  if (text)
    std::strncpy(field, text, N - 1);
}
} // namespace

PFactoryInfo::PFactoryInfo(const char8* vendorText, const char8* urlText, const char8* emailText, int32 factoryFlags)
    : flags(factoryFlags) {
  CopyField(vendor, vendorText);
  CopyField(url, urlText);
  CopyField(email, emailText);
}

PClassInfo2::PClassInfo2(const TUID classId, int32 classCardinality, const char8* categoryText, const char8* nameText,
                         int32 flags, const char8* subCategoriesText, const char8* vendorText,
                         const char8* versionText, const char8* sdkVersionText)
    : cardinality(classCardinality), classFlags(static_cast<uint32>(flags)) {
  // The class ID is raw 16 bytes, not text, so it is copied whole.
  std::memcpy(cid, classId, sizeof(TUID));
  CopyField(category, categoryText);
  CopyField(name, nameText);
  CopyField(subCategories, subCategoriesText);
  CopyField(vendor, vendorText);
  CopyField(version, versionText);
  CopyField(sdkVersion, sdkVersionText);
}

} // namespace Steinberg
