// A saved journal from outside: the input as a journal file through the listing (header,
// current document, item and payment slots, the walk of its records, the keyed totals), and
// its records decoded as one coupon into Sintegra rows. The listing only reads (the file is
// unchanged and a second listing is the same); every item gives one row with terminated texts.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "journal/journal_listing.h"
#include "journal/journal_records.h"
#include "journal/sintegra_rows.h"

namespace {

template <size_t n>
bool bTerminated(const char (&sz)[n]) {
  return strnlen(sz, n) < n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  stFuzzWorld& world = World();
  const std::string sFile(reinterpret_cast<const char*>(pData), nSize);
  const std::string sHost = world.env.Root() + "/fuzz_journal.dat";
  test::WriteFileBytes(sHost, sFile);
  const std::string sListing = JournalListing(sHost, "");
  Check(test::ReadFileBytes(sHost) == sFile, "the listing leaves the journal unchanged");
  Check(JournalListing(sHost, "") == sListing, "a second listing is the same");

  // The records: a document, then as many items as the input holds.
  std::vector<uint8_t> record(pData, pData + nSize);
  record.resize(std::max(record.size(), kJournalDocumentSize), 0);
  stJournalDocument document;
  DecodeJournalDocument(record.data(), document);
  std::vector<stJournalItem> items;
  for (size_t nAt = kJournalDocumentSize; nAt + kJournalItemSize <= record.size();
       nAt += kJournalItemSize) {
    items.emplace_back();
    DecodeJournalItem(record.data() + nAt, items.back());
  }
  static stApportionBuffer buffer;
  std::vector<stSintegraItemRow> rows;
  BuildCouponRows(document, items, 9000, 12, document.iBuyerMode, buffer, rows);
  Check(rows.size() == items.size(), "every item gives one row");
  for (const stSintegraItemRow& row : rows) {
    Check(bTerminated(row.szProductCode) && bTerminated(row.szDescription) &&
              bTerminated(row.szUnit) && bTerminated(row.szTaxCode),
          "a row's texts are terminated");
  }
  return 0;
}
