// The day's regulatory files from the journal: the checks, the file generator of the run fed
// with the journal's identification, keyed totals and records, the moves into the output folder,
// the rotation and the generation log.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "journal/apportionment.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_arithmetic.h"
#include "journal/output_names.h"
#include "journal/sintegra_rows.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"
#include "writers/sintegra_writer.h"

namespace norvane {

namespace {

// Read and write for the owner alone: the mode the generation log is created with.
constexpr unsigned kOwnerOnly = 0600;
// Folders made for one generation inside the journal folder begin so.
constexpr char kGenerationFolderPrefix[] = "run_";
// Each message of the generation log is a line of its own naming the journal's day.
constexpr char kCorruptMessage[] = "Arquivo COTEPE n\xE3o gerado. Arquivo de dados corrompido";
// The refusal text when the day has no date or, outside the RJ variant, no memory dump path was
// given.
constexpr char kIncompleteMessage[] =
    "Arquivo COTEPE n\xE3o gerado devido a falta de Informa\xE7\xF5" "es da Jornada Completa";
constexpr char kNoDocumentsMessage[] =
    "Arquivo COTEPE n\xE3o gerado. Nenhum documento do dia na jornada (Redu\xE7\xE3o Z sem "
    "abertura do dia nem documentos)";
// Used by iGenerationFailed, when the day itself passed the checks but its files could not be
// produced.
constexpr char kNotMadeMessage[] = "Arquivo COTEPE n\xE3o gerado. Arquivos do dia incompletos";
constexpr char kSuccessMessage[] = "ARQUIVO COTEPE GERADO COM SUCESSO\n";
// Sintegra register bits: 60M 1, 60A 2, 60D 4, 60I 8, records 10, 11 and 90 64.
constexpr int32_t kJournalSintegraRegisters = 0x01 | 0x02 | 0x04 | 0x08 | 0x40;

// Appends to the generation log of a folder, in text mode; nothing when it cannot be opened.
void AppendLog(const char* szFolder, const char* szFormat, ...)
    __attribute__((format(printf, 2, 3)));
// Formats straight into the log of the given folder, so it knows nothing of a held log: callers
// that must respect the hold go through GenerationLog or test m_bHoldLog first.
void AppendLog(const char* szFolder, const char* szFormat, ...) {
  const std::string sLog = std::string(szFolder) + kGenerationLogName;
  CFileStream log;
  // Append comes first so that earlier entries stay. The second open, which starts an empty file,
  // is tried only when appending failed. When both fail the message is dropped and just the
  // library log tells of it.
  if (!log.Open(sLog, "at+", kOwnerOnly) && !log.Open(sLog, "wt", kOwnerOnly)) {
    LibraryLogf("Jornada: n\xE3o foi poss\xEDvel abrir %s", sLog.c_str());
    return;
  }
  va_list args;
  va_start(args, szFormat);
  log.VPrintf(szFormat, args);
  va_end(args);
  log.Close();
}

// Text with no leading digits gives 0, so a blank counter in the header is carried on as zero and
// not refused.
int32_t iTextValue(const char* sz) { return static_cast<int32_t>(std::strtol(sz, nullptr, 10)); }
int64_t llTextValue(const char* sz) { return std::strtoll(sz, nullptr, 10); }

// The registers need a kind for each discount and surcharge, so a blank or zero one counts as 'V',
// a plain value. Any other mark, such as '%', passes unchanged.
char cKindOrValue(char cKind) { return cKind == ' ' || cKind == 0 ? 'V' : cKind; }

// The head every record of the run carries: the serial, the MF-additional letter and the model.
template <class Record>
void FillHead(Record& r, const char* szSerial, uint8_t bLetter, const char* szModel) {
  SetSlot(r.szSerial, szSerial);
  r.bLetter = bLetter;
  SetSlot(r.szModel, szModel);
}

// What the walk keeps between records.
struct stWalkState {
  // The day as the day number that the generator's calls take, worked out once from the header's
  // date.
  int32_t iDay = 0;
  int32_t iCrz = 0;
  // Zero when the printer has no MF-additional letter.
  uint8_t bLetter = 0;
  // COO of the item staged last, 0 before the first. A change of it tells the walk that a
  // document's items are complete and must be flushed.
  int32_t iLastItemCoo = 0;
  // The same rule for voucher items, kept apart because coupons and vouchers may alternate in the
  // journal.
  int32_t iLastVoucherItemCoo = 0;
  // Feeds only the success message, where it stands beside the printer's own gross sales for
  // comparison; no register takes it.
  int64_t llGrossSum = 0;
  bool bCouponOpen = false;  // a fiscal coupon's items wait for their Sintegra rows
  // A copy of the coupon's record, because stDocument already holds a later document by the time
  // the rows are built.
  stJournalDocument coupon{};
  std::vector<stJournalItem> items;
};

}  // namespace

// Refuses the day first, in a fixed order: marked with a cause, implausible, holding no documents,
// wrong Z counter, incomplete. Only then does it open the generator's outputs, feed them the keyed
// totals, the walked records and the identification, close them and move them out. It returns 0
// when each requested file was made and 1 otherwise. It reuses the journal's member records
// (stHeader, stDocument, stItem and others), so the caller finds them overwritten.
int CFiscalJournal::iGenerateFiles(const char* szMfDumpPath, int bCat52, int bPafEcf,
                                   int bSintegra, int bRjSser16, int bRotate) {
  // A null path counts as an empty one, which the completeness check further down refuses unless
  // the RJ variant runs.
  const char* szMfPath = szMfDumpPath ? szMfDumpPath : "";
  // The generation's working files (the fiscal memory's record files, the writers' register
  // files, the outputs until they move) live in a folder of its own inside the journal folder,
  // removed on every exit after the generator (declared before it).
  CRunFolder work;
  // Owned here: every return destroys the generator, which removes the outputs of an
  // unfinished run.
  std::unique_ptr<CFiscalFileGenerator> pGenerator;
  // An exception while the generator is built ends here as a return of 1, before the journal has
  // been touched.
  try {
    pGenerator = std::make_unique<CFiscalFileGenerator>(iPrinterFamily);
  } catch (...) {
    LibraryLogf("Jornada: gerador de arquivos n\xE3o criado; arquivos do dia n\xE3o gerados");
    return 1;
  }
  CFiscalFileGenerator& g = *pGenerator;
  std::unique_ptr<stApportionBuffer> pBuffer;
  // The apportionment buffer is needed only for Sintegra rows. SendCoupon dereferences it without
  // a test, relying on bSintegra being set whenever a row is built.
  if (bSintegra) {
    pBuffer.reset(new (std::nothrow) stApportionBuffer{});
    if (!pBuffer) return 1;
  }

  // Tag result: a saved journal is only read and never signed. The final names are this
  // generation's only, so that a caller never signs an earlier day's file.
  ReadHeader();
  iTagResult = 0;
  szFinalCotepeName[0] = 0;
  szFinalPafName[0] = 0;
  // The tag compares the digest of the journal file with the one recorded for it. The result goes
  // to 1 only on a match; a file that cannot be opened or digested leaves 0. Neither outcome stops
  // the generation.
  if (bIsWorkingJournal()) {
    auto pFile = Env()->OpenFile(HostJournal(), kOpenRead);
    uint8_t abDigest[kSha1Size];
    if (pFile && m_pDigest->bDigestFile(*pFile, abDigest)) {
      iTagResult = bIntegrityTagMatches(abDigest);
    }
  }

  // A day marked for a value the printer did not give: the logs name it, first.
  if (stHeader.iInconsistent > kMarkRecordLost) {
    // Marks above kMarkRecordLost have a cause that can be named. A lost record is refused later,
    // at the consistency check, without one.
    const char* szCause = JournalMarkCause(stHeader.iInconsistent);
    LibraryLogf("Jornada: dia de %s recusado: %s", szJournalPath, szCause);
    LogCorruptDay(szCause);
    return 1;
  }
  // A day the library cannot vouch for is refused before anything of it is written: a day file
  // carries no tag, and the walk passes over what it cannot read.
  if (std::string sWhy; !bDayPlausible(sWhy)) {
    LibraryLogf("Jornada: dia de %s recusado: %s", szJournalPath, sWhy.c_str());
    // The precise reason goes to the library log alone; the generation log gets the general text
    // about corrupt data.
    LogCorruptDay(nullptr);
    return 1;
  }

  // A Z of a day the journal holds nothing of (a second Z, a day of no document through the
  // library): no file, and nothing corrupt either.
  ReadHeader();
  // This test must precede the consistency check, which would report such a day as corrupt. The
  // rotation still happens here, since there is nothing to keep for a retry.
  if (stHeader.iInconsistent == kMarkNone && stHeader.szDayDate[0] == 0 && !bHoldsDocuments()) {
    GenerationLog("%s. %s\n", kNoDocumentsMessage, DayLabel().c_str());
    if (bRotate) iRotateDay();
    return 1;
  }

  // Consistency: the day's reduction record carries the expected Z counter. The first "LX"
  // gives the 60M record's first COO.
  int32_t iRzCrz = 0;
  // Stays 0 when the journal holds no "LX", and the 60M record then gets 0 as its first COO.
  int32_t iFirstCoo = 0;
  bool bRzSeen = false;
  iOpenJournal();
  // Stops as soon as both the "RZ" and the first "LX" are known, in whichever order they come, so
  // a long journal is not read through twice without need.
  for (int iTag = iFirstRecord(); iTag != 0 && !(bRzSeen && iFirstCoo != 0);
       iTag = iNextRecord()) {
    if (iTag != 'T') continue;
    // A flag of its own and not a test of iRzCrz against zero, so that the first "RZ" settles the
    // counter whatever its value and a later one cannot replace it.
    if (!bRzSeen && std::strcmp(stTotaliser.szName, "RZ") == 0) {
      bRzSeen = true;
      iRzCrz = stTotaliser.iCrz;
    } else if (iFirstCoo == 0 && std::strcmp(stTotaliser.szName, "LX") == 0) {
      iFirstCoo = stTotaliser.iCoo;
    }
  }
  CloseJournal();
  ReadHeader();
  // The header is read again after the pass over the records, so a mark set in the meantime counts
  // as well. Without an "RZ" the counter compared here is 0.
  if (stHeader.iInconsistent != kMarkNone || iRzCrz != stHeader.iExpectedCrz) {
    LogCorruptDay(stHeader.iInconsistent > kMarkRecordLost ? JournalMarkCause(stHeader.iInconsistent)
                                                           : nullptr);
    return 1;
  }

  // Loads the PAF block that the developer record is filled from below.
  ReadPafBlock();
  // Without a date no record can be placed in a day. The RJ variant never reads the memory dump,
  // so it alone may do without the path. Rotation is still done when asked, although no file is
  // made.
  if (stHeader.szDayDate[0] == 0 || (!bRjSser16 && szMfPath[0] == 0)) {
    LogIncompleteDay();
    if (bRotate) iRotateDay();
    return 1;
  }

  char szDay[9];
  // Turns the year-first date of the header into day, month, year: "20240315" becomes "15032024".
  // Eight characters and the terminator fill the buffer exactly.
  std::snprintf(szDay, sizeof szDay, "%2.2s%2.2s%4.4s", stHeader.szDayDate + 6,
                stHeader.szDayDate + 4, stHeader.szDayDate);
  // The document still being recorded has to reach the records before the walk, or the day's last
  // one would be absent from the files. The header is read again because the flush may change it.
  iFlushDocument();
  ReadHeader();
  // The flush of the last document may find what the day lacks (a coupon without its date).
  if (stHeader.iInconsistent != kMarkNone) {
    const char* szCause = JournalMarkCause(stHeader.iInconsistent);
    LibraryLogf("Jornada: dia de %s recusado: %s", szJournalPath, szCause);
    LogCorruptDay(szCause);
    return 1;
  }

  stWalkState w;
  w.iDay = iDateToDayNumber(szDay);
  w.iCrz = iTextValue(stHeader.szCrz);
  // Adding 64 turns a stored value of 1 into 65, the letter 'A', and 2 into 'B'. A blank or zero
  // means no letter and gives 0.
  w.bLetter = stHeader.cAdditionalMf == ' ' || stHeader.cAdditionalMf == 0
                  ? 0
                  : static_cast<uint8_t>(stHeader.cAdditionalMf + 64);
  // Pointers into stHeader and not copies: they show whatever the latest ReadHeader put there, and
  // must not outlive the journal object.
  const char* szSerial = stHeader.szSerial;
  const char* szModel = stHeader.szModel;

  // Both ends are the day's own CRZ, so the run covers this single reduction.
  g.iSetRange(w.iCrz, w.iCrz, 1);
  // bCat52 is tested first and so decides the type when both flags are set; with neither, the type
  // is 0.
  g.iSetCotepeType(bCat52 ? 3 : bRjSser16 ? 2 : 0);
  // A register the day gave no record of is left out, not filled with zeros and blanks.
  g.CtpSetNoDocumentPlaceholders(1);
  g.iSetPafEnabled(bPafEcf ? 1 : 0);
  stPafDeveloperRecord developer{};
  SetSlot(developer.szCnpj, stPafBlock.szCnpj);
  SetSlot(developer.szIe, stPafBlock.szIe);
  SetSlot(developer.szIm, stPafBlock.szIm);
  SetSlot(developer.szName, stPafBlock.szCompanyName);
  SetSlot(developer.szProgramName, stPafBlock.szApplication);
  SetSlot(developer.szProgramVersion, stPafBlock.szVersion);
  SetSlot(developer.szProgramMd5, stPafBlock.szMd5);
  SetSlot(developer.szRequirementsVersion, stPafBlock.szRequirements);
  g.PafSetDeveloper(developer);
  g.iSetMirrorMask(0);
  g.iSetXmlMask(0);
  // Besides the day's 60M, 60A, 60D and 60I: records 10 and 11, whose data the run hands over
  // below, and 90; a Sintegra file without them is not one.
  g.iSetSintegraSpedMask(bSintegra ? kJournalSintegraRegisters : 0);
  g.CtpSetEcfSerial(szSerial, w.bLetter, szModel);
  g.PafSetEcfSerial(szSerial, w.bLetter, szModel);
  // From here on a failure leaves through iGenerationFailed, which logs the day as not made and
  // does not rotate, so the journal stays in place.
  if (!work.bCreate(szJournalFolder, kGenerationFolderPrefix)) {
    LibraryLogf("Jornada: pasta de trabalho n\xE3o criada em %s", szJournalFolder);
    return iGenerationFailed();
  }
  // Points into the folder object's own path, so it holds only while that object lives, which is
  // until the method returns.
  const char* szWork = work.Path().c_str();
  char szPrefix[kPathTextSize];
  BuildOutputPrefix(szPrefix, sizeof szPrefix, szWork);
  // The outputs are opened under the working prefix, not their final names. A run that breaks off
  // therefore leaves nothing in the output folder.
  if (g.iOpenOutputs(szPrefix, szWork) != 0) {
    LibraryLogf("Jornada: arquivos de %s n\xE3o abertos", szPrefix);
    return iGenerationFailed();
  }
  // The day stands twice at the end because the header's period begins and ends with it.
  const stSinHeaderTexts header{stSintegra.szCompanyName, stSintegra.szStreet,
                                stSintegra.szNumber,      stSintegra.szComplement,
                                stSintegra.szDistrict,    stSintegra.szCity,
                                stSintegra.szState,       stSintegra.szPostalCode,
                                stSintegra.szFax,         stSintegra.szPhone,
                                stSintegra.szContact,     szDay,
                                szDay};
  g.SinSetHeader(header);
  // Trouble with the memory dump is not fatal: it costs the 60A records, is logged once below, and
  // the rest of the day's files go on.
  bool b60aMissing = false;
  if (!bRjSser16) b60aMissing = MfReader().iSplit(szMfPath, szWork) != 0;
  g.SinSetCompany(szSerial, stHeader.szEcfNumber, stHeader.szCnpj, stHeader.szIe);
  g.Sin10();
  g.Sin11();

  // The first COO comes from the "LX" record and the last from the header. The header's texts are
  // turned into numbers here, blank ones into 0.
  g.Sin60M(w.iDay, iFirstCoo, iTextValue(stHeader.szCoo), w.iCrz, iTextValue(stHeader.szCro),
           llTextValue(stHeader.szGrossSales), llTextValue(stHeader.szGrandTotal));
  if (!bRjSser16) {
    // The reader is limited to this day and CRZ before it runs, and runs only if the split of the
    // dump has left it something to read.
    MfReader().iSetRange(w.iDay, w.iCrz);
    if (!b60aMissing) b60aMissing = MfReader().iRun(g, szWork) != 0;
    if (b60aMissing) {
      LibraryLogf("Jornada: mem\xF3ria fiscal %s n\xE3o lida; arquivo Sintegra sem registros 60A",
                  szMfPath);
    }
  }

  // Keyed totals.
  char szReductionCrz[16];
  // Starts as the day's own CRZ in six digits, 123 as "000123". Each keyed total below replaces it
  // with its own CRZ, so the last one read is what CtpStoreEmptyReduction and
  // PafStoreEmptyReduction receive.
  std::snprintf(szReductionCrz, sizeof szReductionCrz, "%.6d", w.iCrz);
  char szValue[24];
  for (int iTag = iFirstNonFiscalTotal(); iTag != 0; iTag = iNextNonFiscalTotal()) {
    // Zero-filled to thirteen digits: 12345 becomes "0000000012345".
    std::snprintf(szValue, sizeof szValue, "%.13" PRId64, stNonFiscalTotal.llValue);
    g.CtpE17(w.iDay, w.iCrz, szSerial, w.bLetter, szModel, stHeader.szCrz,
             stNonFiscalTotal.szName, szValue);
    std::snprintf(szReductionCrz, sizeof szReductionCrz, "%.6d", stNonFiscalTotal.iCrz);
  }
  // Runs after the non-fiscal totals, so when there are payment totals the last of them settles
  // szReductionCrz.
  for (int iTag = iFirstPaymentTotal(); iTag != 0; iTag = iNextPaymentTotal()) {
    std::snprintf(szValue, sizeof szValue, "%.13" PRId64, stPaymentMeansTotal.llValue);
    g.CtpE18(w.iDay, w.iCrz, szSerial, w.bLetter, szModel, stHeader.szCrz,
             stPaymentMeansTotal.szName, szValue);
    std::snprintf(szReductionCrz, sizeof szReductionCrz, "%.6d", stPaymentMeansTotal.iCrz);
  }

  // The walk.
  std::vector<stSintegraItemRow> rows;
  // The Sintegra rows of a coupon need all its items together, so they wait until the next coupon
  // begins or the walk ends. Calling it with no coupon open, or without Sintegra, does nothing,
  // which lets both places call it without a test.
  auto SendCoupon = [&]() {
    if (!bSintegra || !w.bCouponOpen) return;
    BuildCouponRows(w.coupon, w.items, w.iDay, w.iCrz, iIssDiscount, *pBuffer, rows);
    for (const stSintegraItemRow& row : rows) {
      stSinItemRecord r{};
      r.iDay = row.iDay;
      r.iCoo = row.iCoo;
      r.iCrz = row.iCrz;
      r.iSequence = row.iSequence;
      SetSlot(r.szProductCode, row.szProductCode);
      r.llQuantity = row.llQuantity;
      SetSlot(r.szDescription, row.szDescription);
      SetSlot(r.szUnit, row.szUnit);
      r.llValue = row.llValue;
      SetSlot(r.szTaxCode, row.szTaxCode);
      r.llIcms = row.llIcms;
      r.llDiscount = row.llDiscount;
      r.llCancelledValue = row.llCancelledValue;
      g.SinAddDocument(r);
    }
    // The next coupon must start with no items, and the cleared flag keeps the same coupon from
    // being sent twice.
    w.items.clear();
    w.bCouponOpen = false;
  };
  // Serves coupons and vouchers alike. The caller passes the counter that identifies the document,
  // the CCF for a coupon and the GNF for a voucher, and it goes into the same field. The rest
  // comes from the current stDocument, so it must be called while that record is the one just
  // read.
  auto CouponOf = [&](int32_t iCounter) {
    stCtpCouponRecord c{};
    FillHead(c, szSerial, w.bLetter, szModel);
    c.iCcf = iCounter;
    c.iCoo = stDocument.iCoo;
    SetSlot(c.szDate, stDocument.szDate);
    c.llSubtotal = stDocument.llSubtotal;
    c.llDiscount = stDocument.llDiscount;
    c.cDiscountKind = cKindOrValue(stDocument.cDiscountKind);
    c.llSurcharge = stDocument.llSurcharge;
    c.cSurchargeKind = cKindOrValue(stDocument.cSurchargeKind);
    c.llNetTotal = stDocument.llNetTotal;
    c.cCancel = stDocument.cCancelled;
    c.llCancelledSurcharge = stDocument.llCancelledSurcharges;
    c.cOrder = stDocument.cOrder;
    SetSlot(c.szBuyerName, stDocument.szBuyerName);
    char szBuyer[24];
    // Goes through a number to get fourteen digits with leading zeros: "12345678901" becomes
    // "00012345678901". An empty id gives fourteen zeros, and a sign of punctuation would end the
    // number there.
    std::snprintf(szBuyer, sizeof szBuyer, "%.14" PRId64, llTextValue(stDocument.szBuyerId));
    SetSlot(c.szBuyerDocument, szBuyer);
    return c;
  };
  // An overflow is logged and the walk goes on, because the sum only informs the log and must not
  // cost the day its files.
  auto AddGross = [&](int64_t llAmount) {
    if (!bAdd64(w.llGrossSum, llAmount, w.llGrossSum)) {
      LibraryLogf("Jornada: soma da venda bruta fora do limite");
    }
  };

  iOpenJournal();
  char szText1[16], szText2[16], szText3[16];
  // Each call of iNextRecord replaces the member record of the type it read, and the items,
  // payments and voucher lines rely on stDocument still describing the document they belong to.
  for (int iTag = iFirstRecord(); iTag != 0; iTag = iNextRecord()) {
    switch (iTag) {
      case 'M': {
        // Must come before w.coupon is replaced below: the items gathered so far belong to the
        // previous coupon.
        SendCoupon();
        const stCtpCouponRecord c = CouponOf(stDocument.iCcf);
        g.CtpStageCoupon(w.iDay, w.iCrz, c);
        g.PafStageCoupon(w.iDay, w.iCrz, c);
        stSubtotalAdjustments adjustments;
        // Adjustments that cannot be worked out count as none, which affects only the gross sum.
        if (!bSubtotalAdjustments(stDocument, adjustments)) adjustments = stSubtotalAdjustments{};
        // The gross sum counts surcharges even when they were cancelled afterwards, here and in
        // the item case.
        AddGross(c.llCancelledSurcharge);
        AddGross(adjustments.llSurcharge);
        g.CtpFlushCoupon();
        g.PafFlushCoupon();
        // Opens this coupon for the item records that follow; they are matched to it by COO.
        w.coupon = stDocument;
        w.bCouponOpen = true;
        break;
      }
      case 'A': {
        stCtpItemRecord r{};
        FillHead(r, szSerial, w.bLetter, szModel);
        std::snprintf(szText1, sizeof szText1, "%.6d", stDocument.iCoo);
        SetSlot(r.szCoo, szText1);
        std::snprintf(szText1, sizeof szText1, "%.6d", stDocument.iCcf);
        SetSlot(r.szCcf, szText1);
        // Item numbers are written in three digits, counters in six: item 7 is "007".
        std::snprintf(szText1, sizeof szText1, "%.3d", stItem.iNumber);
        SetSlot(r.szItemNumber, szText1);
        SetSlot(r.szProductCode, stItem.szCode);
        SetSlot(r.szDescription, stItem.szDescription);
        // The quantity stays the raw integer. Its decimals travel beside it in cQuantityDecimals,
        // and those of the price in cPriceDecimals, so the pairs must be kept together.
        r.llQuantity = stItem.iQuantity;
        SetSlot(r.szUnit, stItem.szUnit);
        r.llUnitPrice = stItem.llUnitPrice;
        r.llDiscount = stItem.llDiscount;
        r.llSurcharge = stItem.llSurcharge;
        r.llNetTotal = stItem.llNetTotal;
        SetSlot(r.szTaxCode, stItem.szTax);
        r.cCancel = stItem.cCancelled;
        std::snprintf(szText1, sizeof szText1, "%.7d", stItem.iCancelledQuantity);
        SetSlot(r.szCancelledQuantity, szText1);
        std::snprintf(szText2, sizeof szText2, "%.13" PRId64, stItem.llCancelledValue);
        SetSlot(r.szCancelledValue, szText2);
        std::snprintf(szText3, sizeof szText3, "%.13" PRId64, stItem.llCancelledSurcharges);
        SetSlot(r.szCancelledSurcharge, szText3);
        r.cRounding = stItem.cRounding == 'A' ? 1 : 0;
        r.cQuantityDecimals = stItem.cQuantityDecimals;
        r.cPriceDecimals = stItem.cPriceDecimals;
        // Items are staged until the COO changes and then flushed as one document. The first item
        // has nothing before it, which is what 0 stands for, and the last group is flushed after
        // the walk.
        if (w.iLastItemCoo != 0 && w.iLastItemCoo != stDocument.iCoo) {
          g.CtpFlushItems();
          g.PafFlushItems();
        }
        g.CtpStageItem(w.iDay, w.iCrz, r);
        // The two registers want different rounding marks: COTEPE got 1 or 0 above, PAF gets 'T'
        // for each item. The record is shared, so the COTEPE staging has to come before this line.
        r.cRounding = 'T';
        g.PafStageItem(w.iDay, w.iCrz, r);
        // An item whose COO is not that of the open coupon gets no Sintegra row, so it cannot be
        // charged to another document.
        if (bSintegra && w.bCouponOpen && w.coupon.iCoo == stDocument.iCoo) {
          w.items.push_back(stItem);
        }
        // Brings quantity times price to cents. With three decimals on both, 1500 (1.500) times
        // 2000 (2.000) over 10000 gives 300, or 3.00. With two on both, 150 times 200 over 100
        // gives the same 300. Any mark other than '3' counts as two decimals.
        const int64_t llScale = (stItem.cQuantityDecimals == '3' ? 1000 : 100) *
                                (stItem.cPriceDecimals == '3' ? 10 : 1);
        int64_t llGross = 0;
        // A product outside 64 bits adds nothing to the sum; the item itself has already been
        // staged with its own figures.
        if (!bMulDiv64(stItem.iQuantity, stItem.llUnitPrice, llScale, llGross)) llGross = 0;
        AddGross(llGross);
        AddGross(stItem.llSurcharge);
        AddGross(stItem.llCancelledSurcharges);
        w.iLastItemCoo = stDocument.iCoo;
        break;
      }
      // Each totaliser record goes to both registers, including the "RZ" and "LX" that the
      // consistency check has already looked at.
      case 'T': {
        stCtpOtherDocRecord r{};
        FillHead(r, szSerial, w.bLetter, szModel);
        r.iCoo = stTotaliser.iCoo;
        r.iGnf = stTotaliser.iGnf;
        r.iGrg = stTotaliser.iGrg;
        r.iCdc = stTotaliser.iCdc;
        r.iCrz = stTotaliser.iCrz;
        SetSlot(r.szDenomination, stTotaliser.szName);
        SetSlot(r.szDate, stTotaliser.szDate);
        SetSlot(r.szTime, stTotaliser.szTime);
        g.CtpOtherDocument(w.iDay, w.iCrz, r);
        g.PafOtherDocument(w.iDay, w.iCrz, r);
        break;
      }
      // Vouchers go to COTEPE alone, with the GNF in the place a coupon has its CCF.
      case 'S': {
        g.CtpStageVoucher(w.iDay, w.iCrz, CouponOf(stDocument.iGnf));
        g.CtpFlushVoucher();
        break;
      }
      case 'P': {
        stCtpVoucherItemRecord r{};
        FillHead(r, szSerial, w.bLetter, szModel);
        std::snprintf(szText1, sizeof szText1, "%.6d", stDocument.iCoo);
        SetSlot(r.szFirstCounter, szText1);
        std::snprintf(szText1, sizeof szText1, "%.6d", stDocument.iGnf);
        SetSlot(r.szSecondCounter, szText1);
        std::snprintf(szText1, sizeof szText1, "%.3d", stItem.iNumber);
        SetSlot(r.szItemNumber, szText1);
        // For a voucher item the description names the totaliser it was booked to, and the unit
        // price is its whole value, since such an item has no quantity to multiply by.
        SetSlot(r.szTotaliser, stItem.szDescription);
        r.llValue = stItem.llUnitPrice;
        r.llDiscount = stItem.llDiscount;
        r.llSurcharge = stItem.llSurcharge;
        r.llNetValue = stItem.llNetTotal;
        r.cCancel = stItem.cCancelled;
        r.llCancelledSurcharge = stItem.llCancelledSurcharges;
        // The same grouping by COO as for coupon items, with a counter of its own.
        if (w.iLastVoucherItemCoo != 0 && w.iLastVoucherItemCoo != stDocument.iCoo) {
          g.CtpFlushVoucherItems();
        }
        g.CtpStageVoucherItem(w.iDay, w.iCrz, r);
        w.iLastVoucherItemCoo = stDocument.iCoo;
        break;
      }
      case 'L': {
        stCtpPaymentRecord r{};
        FillHead(r, szSerial, w.bLetter, szModel);
        r.iCoo = stDocument.iCoo;
        r.iCcf = stDocument.iCcf;
        r.iGnf = stDocument.iGnf;
        SetSlot(r.szMeans, stPayment.szName);
        r.llValue = stPayment.llAmount;
        r.cReversal = stPayment.cCancelled;
        r.llReversed = stPayment.llCancelledAmount;
        g.CtpStagePayment(w.iDay, w.iCrz, r);
        g.CtpFlushPayments();
        // A CCF of 0 means the payment does not belong to a fiscal coupon. It is then in the
        // COTEPE register only.
        if (stDocument.iCcf != 0) {
          g.PafStagePayment(w.iDay, w.iCrz, r);
          g.PafFlushPayments();
        }
        break;
      }
      default:
        break;  // keyed totals and stray bytes
    }
  }
  // No further 'M' comes to send the last coupon, so it is sent here.
  SendCoupon();
  CloseJournal();
  // The items flush when a new document begins, so the last group of each kind is still staged at
  // this point.
  g.CtpFlushItems();
  g.CtpFlushVoucherItems();
  g.PafFlushItems();

  // Identification.
  ReadHeader();
  if (!bRjSser16) g.CtpResetPeriod(1);
  // The expected CRZ is given twice because the period is a single reduction. The consistency
  // check has already matched it with the day's "RZ".
  g.CtpTrackPeriod(stHeader.iExpectedCrz, stHeader.szDayDate, stHeader.iExpectedCrz);
  stCtpIdentRecord ident{};
  FillHead(ident, szSerial, w.bLetter, szModel);
  SetSlot(ident.szEcfType, stHeader.szEcfType);
  SetSlot(ident.szBrand, stHeader.szBrand);
  SetSlot(ident.szSoftwareVersion, stHeader.szSbVersion);
  // The installation date and time are members of the journal object and not part of the header
  // that supplies the other fields.
  SetSlot(ident.szInstallationDate, szSoftwareDate);
  SetSlot(ident.szInstallationTime, szSoftwareTime);
  SetSlot(ident.szSequenceNumber, stHeader.szEcfNumber);
  SetSlot(ident.szUserCnpj, stHeader.szCnpj);
  SetSlot(ident.szSource, bRjSser16 ? "MFD" : "TDM");
  g.CtpSetEcfIdentification(ident);
  stPafIdentRecord paf{};
  FillHead(paf, szSerial, w.bLetter, szModel);
  SetSlot(paf.szEcfType, stHeader.szEcfType);
  SetSlot(paf.szBrand, stHeader.szBrand);
  SetSlot(paf.szSoftwareVersion, stHeader.szSbVersion);
  SetSlot(paf.szSequenceNumber, stHeader.szEcfNumber);
  SetSlot(paf.szUserCnpj, stHeader.szCnpj);
  SetSlot(paf.szUserIe, stHeader.szIe);
  g.PafSetEcfIdentification(paf);
  stCtpTaxpayerRecord taxpayer{};
  FillHead(taxpayer, szSerial, w.bLetter, szModel);
  SetSlot(taxpayer.szCnpj, stHeader.szCnpj);
  SetSlot(taxpayer.szIe, stHeader.szIe);
  SetSlot(taxpayer.szName, stHeader.szCompanyName);
  SetSlot(taxpayer.szAddress, stHeader.szAddress);
  SetSlot(taxpayer.szRegistrationDate, szUserDate);
  SetSlot(taxpayer.szRegistrationTime, szUserTime);
  SetSlot(taxpayer.szCro, szUserCro);
  SetSlot(taxpayer.szGrandTotal, stHeader.szGrandTotal);
  SetSlot(taxpayer.szUserNumber, stHeader.szUserNumber);
  g.CtpSetTaxpayer(taxpayer);
  if (!bRjSser16) {
    // By name: the journal keeps the CRZ first, the register the CRO.
    stCtpCounters counters{};
    SetSlot(counters.szCro, stCounters.szCro);
    SetSlot(counters.szCrz, stCounters.szCrz);
    SetSlot(counters.szCoo, stCounters.szCoo);
    SetSlot(counters.szGnf, stCounters.szGnf);
    SetSlot(counters.szCcf, stCounters.szCcf);
    SetSlot(counters.szSixthCounter, stCounters.szCounter6);
    SetSlot(counters.szSeventhCounter, stCounters.szCounter7);
    SetSlot(counters.szGrg, stCounters.szGrg);
    SetSlot(counters.szNinthCounter, stCounters.szCounter9);
    SetSlot(counters.szCfd, stCounters.szCfd);
    SetSlot(counters.szGrandTotal, stCounters.szGrandTotal);
    SetSlot(counters.szDate, stCounters.szDate);
    SetSlot(counters.szTime, stCounters.szTime);
    g.CtpE11(counters);
  }

  // The reduction's CRZ text is the one the last keyed total left, or the day's own when there
  // were no totals.
  g.CtpStoreEmptyReduction(w.iDay, w.iCrz, szReductionCrz, stHeader.szDayDate);
  g.PafStoreEmptyReduction(w.iDay, w.iCrz, szReductionCrz, stHeader.szDayDate);
  // Comes after the last SendCoupon, when all the day's item rows have been handed over.
  g.Sin60D();
  g.Sin60I();
  // Nothing has been moved yet, so a failed close costs only the working outputs, which are
  // deleted; the journal is not rotated.
  if (g.iCloseOutputs(szPrefix, "", "") != 0) {
    LibraryLogf("Jornada: arquivos do dia incompletos; n\xE3o movidos");
    g.DeleteOutputs(szPrefix);
    return iGenerationFailed();
  }

  // Each file is named on its own: one whose name cannot take it costs that file alone. A Z's
  // generations held together keep each other's files for their one report.
  if (!m_bHoldLog) m_dayFiles.clear();
  // The results are joined with OR, so one failed move does not keep the others from being tried
  // and still shows in the end.
  int iMoves = 0;
  // Without the RJ or CAT 52 flag nobody asked for the COTEPE file; it stays in the working folder
  // and goes with it.
  if (bRjSser16 || bCat52) iMoves |= iRenameCotepeFile(szPrefix, bRjSser16 ? 1 : 0);
  if (bPafEcf) iMoves |= iRenamePafFile(szPrefix);
  if (bSintegra) iMoves |= iRenameSintegraFile(szPrefix);
  pGenerator.reset();
  if (iMoves != 0) {
    // The journal stays for a generation of the files not made.
    LogDayFiles();
    return 1;
  }
  if (bRotate) iRotateDay();
  char szTotals[96];
  std::snprintf(szTotals, sizeof szTotals,
                "%20.20s  %8.8s         %14.14" PRId64 "    %14.14" PRId64 "\n\n\n",
                stHeader.szSerial, stHeader.szDayDate, w.llGrossSum,
                llTextValue(stHeader.szGrossSales));
  // While the log is held the success text is only kept: ReleaseGenerationLog writes it if the
  // other generations of the same Z succeeded too.
  if (m_bHoldLog) {
    m_sHeldSuccess = std::string(kSuccessMessage) + szTotals;
  } else {
    AppendLog(szInfoFolder, "%s%s", kSuccessMessage, szTotals);
  }
  return 0;
}

// While the log is held the line is kept for ReleaseGenerationLog, otherwise it is written at
// once. Text beyond 511 characters is cut.
void CFiscalJournal::GenerationLog(const char* szFormat, ...) {
  char szLine[512];
  va_list args;
  va_start(args, szFormat);
  std::vsnprintf(szLine, sizeof szLine, szFormat, args);
  va_end(args);
  if (!m_bHoldLog) {
    // Passed as an argument and not as the format, so a percent sign in a path or cause is not
    // taken for a conversion.
    AppendLog(szInfoFolder, "%s", szLine);
    return;
  }
  // Several generations of one day are refused for the same reason; the identical line is kept
  // once, so the log tells it once.
  for (const std::string& sHeld : m_heldLines) {
    if (sHeld == szLine) return;
  }
  m_heldLines.emplace_back(szLine);
}

// Begins a group of generations that report together. What an earlier group left is dropped, so
// each hold needs its ReleaseGenerationLog before the next one starts.
void CFiscalJournal::HoldGenerationLog() {
  m_bHoldLog = true;
  m_heldLines.clear();
  m_sHeldSuccess.clear();
  m_dayFiles.clear();
}

// Writes the held refusals, then either the single success message or one line for each file. A
// call without a hold does nothing.
void CFiscalJournal::ReleaseGenerationLog() {
  if (!m_bHoldLog) return;
  // Cleared before anything is written, because LogDayFiles stays silent while the flag is set.
  m_bHoldLog = false;
  // Success needs three things: no refusal held, at least one generation that finished, and no
  // file with a reason against it.
  bool bAllMade = m_heldLines.empty() && !m_sHeldSuccess.empty();
  for (const stDayFile& file : m_dayFiles) {
    if (!file.sWhy.empty()) bAllMade = false;
  }
  for (const std::string& sLine : m_heldLines) AppendLog(szInfoFolder, "%s", sLine.c_str());
  if (bAllMade) {
    AppendLog(szInfoFolder, "%s", m_sHeldSuccess.c_str());
  } else {
    LogDayFiles();
  }
  m_heldLines.clear();
  m_sHeldSuccess.clear();
}

// The document still being recorded counts first, by a COO other than 0. After that one record
// that is not an "RZ" is enough and ends the search. It overwrites the journal's member records as
// it reads.
bool CFiscalJournal::bHoldsDocuments() {
  ReadDocument();
  if (stDocument.iCoo != 0) return true;
  bool bHolds = false;
  iOpenJournal();
  for (int iTag = iFirstRecord(); iTag != 0 && !bHolds; iTag = iNextRecord()) {
    bHolds = iTag != 'T' || std::strcmp(stTotaliser.szName, "RZ") != 0;
  }
  CloseJournal();
  return bHolds;
}

// Names the day for the log, and reads the header again to do so: changes to stHeader that were
// not yet written are lost by calling it.
std::string CFiscalJournal::DayLabel() {
  ReadHeader();
  const char* sz = stHeader.szDayDate;
  // Only a date of eight digits is one: blanks or a cut text give no "Dia   /  /    ".
  bool bDate = strnlen(sz, sizeof stHeader.szDayDate) == 8;
  for (int i = 0; bDate && i < 8; ++i) bDate = sz[i] >= '0' && sz[i] <= '9';
  // A day the printer opened whose date the library could not read is no day without opening.
  if (!bDate && stHeader.iInconsistent == kMarkDayOpening) return "Dia de data n\xE3o lida";
  if (!bDate) return "Dia sem abertura";
  char szDay[32];
  // Takes the year-first date apart: "20240315" gives "Dia 15/03/2024".
  std::snprintf(szDay, sizeof szDay, "Dia %2.2s/%2.2s/%4.4s", sz + 6, sz + 4, sz);
  return szDay;
}

// A null or empty cause gives the general line without one.
void CFiscalJournal::LogCorruptDay(const char* szCause) {
  if (szCause != nullptr && szCause[0] != '\0') {
    GenerationLog("%s: %s. %s\n", kCorruptMessage, szCause, DayLabel().c_str());
  } else {
    GenerationLog("%s. %s\n", kCorruptMessage, DayLabel().c_str());
  }
}

void CFiscalJournal::LogIncompleteDay() {
  GenerationLog("%s. %s\n", kIncompleteMessage, DayLabel().c_str());
}

// One line for each kind that was asked for, all with the same reason. These go to the log at
// once, even while it is held. The label is built once because each call reads the header.
void CFiscalJournal::LogFilesNotMade(int bCotepe, int bPafEcf, int bSintegra, const char* szWhy) {
  const std::string sDay = DayLabel();
  const char* szDay = sDay.c_str();
  const char* szText = szWhy != nullptr ? szWhy : "";
  if (bCotepe) AppendLog(szInfoFolder, "Arquivo Ato COTEPE n\xE3o gerado. %s: %s\n", szDay, szText);
  if (bPafEcf) AppendLog(szInfoFolder, "Arquivo PAF-ECF n\xE3o gerado. %s: %s\n", szDay, szText);
  if (bSintegra) AppendLog(szInfoFolder, "Arquivo Sintegra n\xE3o gerado. %s: %s\n", szDay, szText);
}

// Null arguments are printed as empty text, since a null for a string conversion is undefined.
void CFiscalJournal::LogReductionFileNotWritten(const char* szFile, const char* szWhy) {
  AppendLog(szInfoFolder, "Arquivo %s n\xE3o gravado. %s: %s\n", szFile != nullptr ? szFile : "",
            DayLabel().c_str(), szWhy != nullptr ? szWhy : "");
}

void CFiscalJournal::LogDayWithoutItsReduction(int32_t iReduction) {
  AppendLog(szInfoFolder,
            "Arquivos do dia n\xE3o gerados. %s: a impressora fez a Redu\xE7\xE3o Z %d sem que a "
            "biblioteca a visse terminar; dia marcado como inconsistente e arquivado (gere os "
            "arquivos das mem\xF3rias da impressora)\n",
            DayLabel().c_str(), static_cast<int>(iReduction));
}

// An empty reason is what marks a file as made; its line then gives the final name, and otherwise
// the reason.
void CFiscalJournal::LogDayFiles() {
  if (m_bHoldLog) return;  // told once, when released
  for (const stDayFile& file : m_dayFiles) {
    if (file.sWhy.empty()) {
      AppendLog(szInfoFolder, "Arquivo %s gerado. %s: %s\n", file.szKind, file.sDay.c_str(),
                file.sName.c_str());
    } else {
      AppendLog(szInfoFolder, "Arquivo %s n\xE3o gerado. %s: %s\n", file.szKind,
                file.sDay.c_str(), file.sWhy.c_str());
    }
  }
}

// Returns 1 so that a caller can log and leave in one statement.
int CFiscalJournal::iGenerationFailed() {
  // The day's data stays for a retry: a day opening sets it aside as a saved journal itself.
  GenerationLog("%s. %s\n", kNotMadeMessage, DayLabel().c_str());
  return 1;
}

}  // namespace norvane
