// A whole fiscal day recorded from its script: the header it leaves, its records in walk
// order field by field, its keyed totals and its cleared tables; and how the walk treats a
// record area that is not as the recording leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_day_script.h"
#include "journal/journal_test_support.h"
#include "support/journal_day_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Adds up the records the day leaves, each with its tag byte: 37 for the LX; coupon 121 with three
// items and three payments, 191 + 567 + 99 = 857; coupon 122 with one item, 380; four totalisers,
// 148; the voucher with two items and a payment, 602. These 2024 bytes follow an area start of
// 190682, so the end is 192706.
constexpr int32_t kDayRecordAreaEnd = kJournalRecordAreaOffset + 37 + (191 + 3 * 189 + 3 * 33) +
                                      (191 + 189) + 4 * 37 + (191 + 2 * 189 + 33);

// The write positions are back at the starts of their tables, 834 and 188834, because the final
// flush moved the open document into the record area. The texts of crz and grossSales are padded
// on the left with spaces.
const char kExpectedHeader[] =
    R"(signature="MFD_IND"
serial="KV0123456789"
additionalMf=' '
ecfType="ECF-IF"
brand="KORVA"
model="KV-9000"
sbVersion="01.00.05"
ecfNumber="001"
cnpj="12345678000195"
ie="123456789"
companyName="MERCADO BOA VISTA LTDA"
address="RUA DAS FLORES 100 CENTRO"
userDate="20230110"
userTime="000000"
grandTotal="000000001234591521"
cro="000003"
userNumber="01"
dayDate="20240315"
grossSales="                   24169"
crz="    43"
coo="000127"
gnf="000013"
ccf="000082"
counter6="000000"
counter7="000000"
grg="000001"
counter9="000000"
cfd="000003"
countersDate="20240315"
countersTime="220030"
recordAreaEnd=192706
itemWritePos=834
paymentWritePos=188834
version="04.06.00"
inconsistent=0
expectedCrz=43
)";

// The lines follow the file, not the COO: voucher 123 comes last because it stayed open until the
// flush, while the RG, CN, NC and RZ went into the area at once. That is also why the buyer
// pending for COO 124 is on the voucher's record. The voucher's items were added with number 0 and
// are recorded as 1 and 2.
const std::vector<std::string> kExpectedWalk = {
    R"(T coo=120 gnf=0 grg=0 cdc=0 crz=0 name="LX" date="20240315" time="080102")",
    R"(M ccf=81 gnf=0 coo=121 date="20240315" subtotal=7241 discount=500 discountKind='P' )"
    R"(surcharge=0 surchargeKind=' ' net=6879 cancelled='N' cancelledSurcharges=300 order='D' )"
    R"(buyer="MARIA DA SILVA" buyerId="00012345678909" buyerCoo=121 buyerMode=2 pending="" )"
    R"(pendingId="" pendingCoo=0 pendingMode=0)",
    R"(A number=1 code="7891000100103" description="ARROZ TIPO 1 5KG" quantity=1500 unit="KG" )"
    R"(price=1999 discount=0 surcharge=0 net=2998 tax="01T1800" cancelled='N' )"
    R"(cancelledQuantity=0 cancelledValue=0 cancelledSurcharges=0 rounding='A' )"
    R"(quantityDecimals='3' priceDecimals='2')",
    R"(A number=2 code="7891000200200" description="FEIJAO CARIOCA 1KG" quantity=2250 unit="KG" )"
    R"(price=899 discount=0 surcharge=0 net=1124 tax="02T0700" cancelled='P' )"
    R"(cancelledQuantity=1000 cancelledValue=899 cancelledSurcharges=0 rounding='A' )"
    R"(quantityDecimals='3' priceDecimals='2')",
    R"(A number=3 code="7891000300307" description="QUEIJO MINAS" quantity=755 unit="KG" )"
    R"(price=4590 discount=346 surcharge=0 net=3119 tax="01T1800" cancelled='N' )"
    R"(cancelledQuantity=0 cancelledValue=0 cancelledSurcharges=0 rounding='A' )"
    R"(quantityDecimals='3' priceDecimals='2')",
    R"(L name="DINHEIRO" amount=5000 cancelled='N' cancelledAmount=0)",
    R"(L name="CARTAO CREDITO" amount=2000 cancelled='N' cancelledAmount=0)",
    R"(L name="CHEQUE" amount=1000 cancelled='S' cancelledAmount=1000)",
    R"(M ccf=82 gnf=0 coo=122 date="20240315" subtotal=789 discount=0 discountKind=' ' )"
    R"(surcharge=0 surchargeKind=' ' net=789 cancelled='S' cancelledSurcharges=0 order=' ' )"
    R"(buyer="" buyerId="00000000000000" buyerCoo=0 buyerMode=0 pending="" pendingId="" )"
    R"(pendingCoo=0 pendingMode=0)",
    R"(A number=1 code="7891000400405" description="OLEO DE SOJA 900ML" quantity=1000 unit="UN" )"
    R"(price=789 discount=0 surcharge=0 net=789 tax="01T1800" cancelled='N' )"
    R"(cancelledQuantity=0 cancelledValue=0 cancelledSurcharges=0 rounding='A' )"
    R"(quantityDecimals='3' priceDecimals='2')",
    R"(T coo=124 gnf=11 grg=1 cdc=0 crz=0 name="RG" date="20240315" time="101500")",
    R"(T coo=125 gnf=12 grg=0 cdc=0 crz=0 name="CN" date="20240315" time="103000")",
    R"(T coo=126 gnf=13 grg=0 cdc=0 crz=0 name="NC" date="20240315" time="104500")",
    R"(T coo=128 gnf=0 grg=0 cdc=0 crz=43 name="RZ" date="20240315" time="220105")",
    R"(S ccf=0 gnf=11 coo=123 date="20240315" subtotal=15500 discount=0 discountKind=' ' )"
    R"(surcharge=0 surchargeKind=' ' net=15500 cancelled='S' cancelledSurcharges=0 order=' ' )"
    R"(buyer="" buyerId="00000000000000" buyerCoo=0 buyerMode=0 pending="JOAO PEREIRA" )"
    R"(pendingId="12345678000195" pendingCoo=124 pendingMode=2)",
    R"(P number=1 code="" description="RECEBIMENTO" quantity=0 unit="" price=15000 discount=0 )"
    R"(surcharge=0 net=15000 tax="" cancelled='N' cancelledQuantity=0 cancelledValue=0 )"
    R"(cancelledSurcharges=0 rounding='T' quantityDecimals='0' priceDecimals='0')",
    R"(P number=2 code="" description="TAXA ENTREGA" quantity=0 unit="" price=500 discount=0 )"
    R"(surcharge=0 net=500 tax="" cancelled='N' cancelledQuantity=0 cancelledValue=0 )"
    R"(cancelledSurcharges=0 rounding='T' quantityDecimals='0' priceDecimals='0')",
    R"(L name="DINHEIRO" amount=15500 cancelled='N' cancelledAmount=0)",
};

// A total is keyed by CRZ and name, and a second upsert replaces the value: cash goes in as 20000
// and then as 20500, the sum of the cash payments 5000 and 15500. The change is 5000 + 2000 - 6879
// = 121. The trailing spaces are part of the names.
const std::vector<std::string> kExpectedKeyedTotals = {
    R"(E crz=43 name="RECEBIMENTO    " value=15000)",
    R"(E crz=43 name="TAXA ENTREGA   " value=500)",
    R"(U crz=43 name="DINHEIRO       " value=20500)",
    R"(U crz=43 name="CARTAO CREDITO " value=2000)",
    R"(U crz=43 name="TROCO          " value=121)",
};

// Runs to the longer of the two lengths, so a record missing or in excess shows as "(none)" at its
// place. Comparing line by line keeps a failure readable, where comparing whole vectors would
// print both.
void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    EXPECT_EQ(i < actual.size() ? actual[i] : "(none)",
              i < expected.size() ? expected[i] : "(none)")
        << "record " << i + 1;
  }
}

TEST(JournalDay, TheDayScriptLeavesTheExpectedHeaderRecordsAndTables) {
  CJournalDisk disk;
  disk.CaptureLog();
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddFiscalDay(day);
  day.Record();
  const std::string sJournal = day.FinalJournal();
  // Ties the sum above to the literal recordAreaEnd in the expected header; a change to a record's
  // size or to the area's start has to update both. The next check shows that the file ends with
  // its last record.
  ASSERT_EQ(kDayRecordAreaEnd, 192706);
  EXPECT_EQ(sJournal.size(), static_cast<size_t>(kDayRecordAreaEnd));

  EXPECT_EQ(DescribeHeader(HeaderOf(sJournal)), kExpectedHeader);
  ExpectLines(WalkOfJournal(), kExpectedWalk);
  // A new object on the same file, so the totals, the PAF block and the counters checked below
  // come from what was stored and not from the memory of the object that recorded the day.
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  ExpectLines(KeyedTotalLines(journal), kExpectedKeyedTotals);

  // The pending buyer is now the buyer of the next document; the tables are clear.
  EXPECT_EQ(DescribeDocument('-', DocumentOf(sJournal)),
            R"(- ccf=0 gnf=0 coo=0 date="" subtotal=0 discount=0 discountKind='\x00' surcharge=0 )"
            R"(surchargeKind='\x00' net=0 cancelled='\x00' cancelledSurcharges=0 order='\x00' )"
            R"(buyer="JOAO PEREIRA" buyerId="12345678000195" buyerCoo=124 buyerMode=2 pending="" )"
            R"(pendingId="" pendingCoo=0 pendingMode=0)");
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both ranges on a mismatch, and the
  // item table alone takes 1000 x 188 = 188000 bytes.
  EXPECT_TRUE(BytesAt(sJournal, kJournalItemTableOffset,
                      kJournalNonFiscalTableOffset - kJournalItemTableOffset) ==
              std::string(kJournalNonFiscalTableOffset - kJournalItemTableOffset, '\0'));

  journal.ReadPafBlock();
  EXPECT_STREQ(journal.stPafBlock.szCnpj, "11222333000181");
  EXPECT_STREQ(journal.stPafBlock.szMd5, "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_STREQ(journal.stPafBlock.szRequirements, "0110");
  // The CNPJ fills 14 characters from the start of the block, so the byte at offset 14 must be its
  // terminator.
  EXPECT_EQ(BytesAt(sJournal, kJournalPafOffset + 14, 1), std::string(1, '\0'));

  // The counter copy holds the texts as the Z reduction gave them.
  EXPECT_STREQ(journal.stCounters.szCrz, "");
  journal.iSnapshotCounters();
  EXPECT_STREQ(journal.stCounters.szCrz, "    43");
  EXPECT_STREQ(journal.stCounters.szCoo, "000127");
  EXPECT_STREQ(journal.stCounters.szGrandTotal, "000000001234591521");
  EXPECT_STREQ(journal.stCounters.szTime, "220030");

  EXPECT_TRUE(disk.TagHolds());
  EXPECT_EQ(disk.LogLines("Jornada:"), 0) << disk.LogText();
}

// Ties the journal syncs of a call to whether the journal's bytes changed: one if they did, none
// if not. A call that committed its parts separately would sync more than once and fail here under
// its step's name.
TEST(JournalDay, EveryRecordingCallIsOneTransaction) {
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddFiscalDay(day);
  day.Record();
  const std::string sTrace = disk.fs.EventTrace();
  for (size_t n = 0; n < day.Calls(); ++n) {
    SCOPED_TRACE(day.Name(n));
    const int64_t llBefore = day.EventsBefore(n);
    // CountEvents counts from an event number to the end of the trace, so the count from the
    // call's start minus the count from its end leaves the events of this call.
    const int iJournalSyncs =
        disk.fs.CountEvents("sync " + disk.InTemp("temp_ctp.dat"), llBefore) -
        disk.fs.CountEvents("sync " + disk.InTemp("temp_ctp.dat"), llBefore + day.EventsOf(n));
    // Call 0 has no predecessor, and n - 1 would wrap because n is unsigned, so it is compared
    // with the journal as it stood before the recording.
    const bool bChanged =
        day.JournalAfter(n) != (n == 0 ? day.JournalAtStart() : day.JournalAfter(n - 1));
    EXPECT_EQ(iJournalSyncs, bChanged ? 1 : 0);
  }
}

// The record, the journal, and the tag, which commits: every flush a call that writes pays,
// whatever the journal already holds (the record file's name was made durable with the
// journal); a call that only reads pays none.
TEST(JournalDay, ACallThatWritesFlushesThreeTimesAndOneThatOnlyReadsNever) {
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddFiscalDay(day);
  day.Record();
  for (size_t n = 0; n < day.Calls(); ++n) {
    SCOPED_TRACE(day.Name(n));
    const int64_t llBefore = day.EventsBefore(n);
    // The bare prefix also matches a folder's sync, so a folder synced during the day would push a
    // writing call above three.
    const int iFlushes = disk.fs.CountEvents("sync ", llBefore) -
                         disk.fs.CountEvents("sync ", llBefore + day.EventsOf(n));
    const bool bChanged =
        day.JournalAfter(n) != (n == 0 ? day.JournalAtStart() : day.JournalAfter(n - 1));
    EXPECT_EQ(iFlushes, bChanged ? 3 : 0);
  }
}

// ---- The walk over record areas the recording does not leave ----

// A saved copy of a journal with the given record area, its header's end set to iEnd.
std::string JournalWithRecords(const std::string& sJournal, const std::string& sRecords,
                               int32_t iEnd) {
  // Keeps what precedes the record area and pads it with zeros when the journal is shorter, as a
  // new one is: 189330 bytes against an area start of 190682. iEnd is taken as given, since the
  // cases need ends that contradict the bytes present.
  std::string s = sJournal.substr(0, kJournalRecordAreaOffset);
  s.resize(kJournalRecordAreaOffset, '\0');
  s += sRecords;
  // The header keeps the end of the record area at offset 439, in four bytes with the low byte
  // first.
  StoreLe32(reinterpret_cast<uint8_t*>(s.data()) + 439, iEnd);
  return s;
}

// Stores the bytes under a saved day's name and walks them with a new object. The library reads a
// saved journal without changing it, so the odd area reaches the walk as written here. The serial
// buffer has room for 20 characters and the terminator.
std::vector<std::string> WalkOfSaved(CJournalDisk& disk, const std::string& sBytes) {
  const std::string sSaved = disk.InPrinter("15032024.DAT");
  disk.fs.Write(sSaved, sBytes);
  CFiscalJournal journal;
  char szSerial[21];
  journal.iSetJournalPath(sSaved.c_str(), szSerial);
  return WalkLines(journal);
}

TEST(JournalDay, TheWalkPassesOverAStrayByteAndStopsWhereTheAreaOrTheFileEnds) {
  CJournalDisk disk;
  {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    const int32_t aiLx[5] = {10, 0, 0, 0, 0};
    const int32_t aiRg[5] = {11, 5, 1, 0, 0};
    journal.iWriteTotaliser(aiLx, "LX", "20240315", "080000");
    journal.iWriteTotaliser(aiRg, "RG", "20240315", "090000");
  }
  const std::string sJournal = disk.Journal();
  // Cuts out records the library itself wrote, 37 bytes each: the tag byte and 36 of totaliser.
  // The cases then differ just in what surrounds the records and where the area ends.
  const std::string sLx = sJournal.substr(kJournalRecordAreaOffset, 37);
  const std::string sRg = sJournal.substr(kJournalRecordAreaOffset + 37, 37);
  const std::string sLxLine =
      R"(T coo=10 gnf=0 grg=0 cdc=0 crz=0 name="LX" date="20240315" time="080000")";
  const std::string sRgLine =
      R"(T coo=11 gnf=5 grg=1 cdc=0 crz=0 name="RG" date="20240315" time="090000")";
  const int32_t iArea = kJournalRecordAreaOffset;
  struct stWalk {
    const char* szName;
    std::string sRecords;
    int32_t iEnd;
    std::vector<std::string> expected;
  };
  // Both the header's end and the file's length limit the walk. Two records take 74 bytes, so an
  // end at 60 falls inside the second, which is left out whole, as it is when the file itself is
  // cut there. A 0x7F is reported and costs one byte, but a zero byte stops the walk even with a
  // whole record behind it. With INT32_MAX the file's length alone ends it.
  const stWalk walks[] = {
      {"AsRecorded", sLx + sRg, iArea + 74, {sLxLine, sRgLine}},
      {"StrayByteBetween", sLx + "\x7F" + sRg, iArea + 75, {sLxLine, "? 0x7F", sRgLine}},
      {"FileCutInsideTheLastRecord", sLx + sRg.substr(0, 20), iArea + 74, {sLxLine}},
      {"AreaEndInsideTheLastRecord", sLx + sRg, iArea + 60, {sLxLine}},
      {"AreaEndBeforeTheLastRecord", sLx + sRg, iArea + 37, {sLxLine}},
      {"ZeroByteEndsTheWalk", sLx + std::string(1, '\0') + sRg, iArea + 75, {sLxLine}},
      {"AreaEndBeforeTheArea", sLx + sRg, 12, {}},
      {"AreaEndFarBeyondTheFile", sLx + sRg, INT32_MAX, {sLxLine, sRgLine}},
  };
  for (const stWalk& walk : walks) {
    SCOPED_TRACE(walk.szName);
    EXPECT_EQ(WalkOfSaved(disk, JournalWithRecords(sJournal, walk.sRecords, walk.iEnd)),
              walk.expected);
  }
}


// The walk reads the file a window at a time. Over an area of several windows, led by 0 to 36
// stray bytes so that some record meets a window's edge at each of its 37 bytes, every record
// reads whole; and a write made in the middle of a walk is seen by the record it changed.
TEST(JournalDay, AWalkOverALongAreaReadsEveryRecordAndSeesTheWritesMadeDuringIt) {
  constexpr int kRecords = 2000;  // 74 KB of records
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  auto Totaliser = [](int32_t iCoo) {
    stJournalTotaliser totaliser{};
    totaliser.iCoo = iCoo;
    std::strcpy(totaliser.szName, "LX");
    std::strcpy(totaliser.szDate, "20240315");
    std::strcpy(totaliser.szTime, "080000");
    uint8_t abRecord[1 + kJournalTotaliserSize] = {'T'};
    EncodeJournalTotaliser(totaliser, abRecord + 1);
    return std::string(reinterpret_cast<const char*>(abRecord), sizeof abRecord);
  };
  std::string sRecords;
  std::vector<std::string> records;
  for (int i = 1; i <= kRecords; ++i) {
    sRecords += Totaliser(i);
    records.push_back("T coo=" + std::to_string(i) +
                      R"( gnf=0 grg=0 cdc=0 crz=0 name="LX" date="20240315" time="080000")");
  }
  // Replaces the record area in one transaction. The header is read first so that its other fields
  // survive, and its end is moved to fit the new area. After a shorter area the old bytes stay in
  // the file but lie beyond that end, where the walk does not go.
  auto WriteArea = [&](const std::string& sArea) {
    journal.iOpenJournal();
    journal.bWriteAt(kJournalRecordAreaOffset, sArea.data(), sArea.size());
    journal.ReadHeader();
    journal.stHeader.iRecordAreaEnd =
        kJournalRecordAreaOffset + static_cast<int32_t>(sArea.size());
    journal.WriteHeader();
    journal.CloseJournal();
  };
  for (size_t nLead = 0; nLead <= kJournalTotaliserSize; ++nLead) {
    SCOPED_TRACE(std::to_string(nLead) + " stray bytes first");
    WriteArea(std::string(nLead, '\x7F') + sRecords);
    std::vector<std::string> expected(nLead, "? 0x7F");
    expected.insert(expected.end(), records.begin(), records.end());
    ASSERT_EQ(WalkLines(journal), expected);
  }

  WriteArea(sRecords);
  journal.iOpenJournal();
  int iTag = journal.iFirstRecord();
  while (iTag == 'T' && journal.stTotaliser.iCoo != 1500) iTag = journal.iNextRecord();
  ASSERT_EQ(iTag, 'T');
  const std::string sChanged = Totaliser(77777);
  // The walk stands on COO 1500, and 1500 x 37 = 55500 bytes into the area is the record after it,
  // COO 1501. The transaction is still open, so the new bytes are pending and not in the file, and
  // the walk must show them even if it has that window already. Reading 1502 next shows that its
  // position did not move.
  journal.bWriteAt(kJournalRecordAreaOffset + 1500 * sChanged.size(), sChanged.data(),
                   sChanged.size());
  EXPECT_EQ(journal.iNextRecord(), 'T');
  EXPECT_EQ(journal.stTotaliser.iCoo, 77777);
  EXPECT_EQ(journal.iNextRecord(), 'T');
  EXPECT_EQ(journal.stTotaliser.iCoo, 1502);
  journal.CloseJournal();
}

}  // namespace
}  // namespace norvane::test
