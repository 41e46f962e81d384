// The mirror's item records, legend and promotional lines in the recording fan-out.
#include <type_traits>

#include "mirror/mirror_items.h"
#include "mirror/mirror_totals.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {

static_assert(std::is_same_v<MfdLegend, MirrorLegend> && std::is_same_v<MfdPromoLines, MirrorPromoLines>,
              "the seam spells the mirror's array types");

namespace {
// Texts of a mirror record or line: the longest the parsers keep (the long text list's).
constexpr size_t kMirrorTextMax = 256;
}  // namespace

void CRecordingMfdFanOut::Record(const stMirrorItem& r) {
  OpenRecord();
  Int(r.iLineForm);
  ItemNumber(r.iItem);
  Text(r.szCode, kMirrorTextMax);
  Text(r.szDescription, kMirrorTextMax);
  Int(r.llQuantity);
  Int(r.iQuantityDecimals);
  Text(r.szUnit, kMirrorTextMax);
  Int(r.llPrice);
  Int(r.iPriceDecimals);
  Text(r.szTaxCode, kMirrorTextMax);
  Int(r.iIat);
  Int(r.llTotal);
  CloseRecord();
}

void CRecordingMfdFanOut::Record(const stMirrorItemCancel& r) {
  OpenRecord();
  ItemNumber(r.iItem);
  Int(r.iPartial);
  Text(r.szCode, kMirrorTextMax);
  Int(r.llQuantity);
  Int(r.iQuantityDecimals);
  Text(r.szUnit, kMirrorTextMax);
  Int(r.llPrice);
  Int(r.iPriceDecimals);
  Text(r.szTaxCode, kMirrorTextMax);
  Int(r.iIat);
  Int(r.llValue);
  CloseRecord();
}

void CRecordingMfdFanOut::Record(const MfdLegend& aszLegend) {
  // Printed up to the first empty slot, which ends the legend; every slot is checked.
  OpenRecord();
  bool bEnded = false;
  for (const auto& slot : aszLegend) {
    if (slot[0] == '\0') bEnded = true;
    if (bEnded) {
      CheckSlot(slot, "legend entry");
    } else {
      Slot(slot);
    }
  }
  CloseRecord();
}

void CRecordingMfdFanOut::Record(MfdPromoLines& aszLines) {
  OpenRecord();
  for (const char* szLine : aszLines) Text(szLine, kMirrorTextMax);
  CloseRecord();
}

}  // namespace norvane::test
