// The fiscal journal: the binary file of the fiscal day ("temp_ctp.dat" in the journal folder),
// its integrity tag ("temp_jornal_info.dat") and the rotation into dated day files.
//
// Every access is a transaction between the outermost iOpenJournal and its CloseJournal; inner
// pairs only count. A transaction holds an advisory lock ("temp_ctp.lck"), collects its writes
// and applies them at its close behind a rollback record ("temp_ctp.rbk"), so that a power cut
// leaves the journal as it was before the transaction or as it is after it, with its tag
// holding. A failed write never fails the caller: the transaction is rolled back, logged, the
// day marked inconsistent and the failure counted for the call's status record
// (iTakeWriteFailures); so is a record the journal refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crypto/sha1.h"
#include "frame/folders.h"
#include "journal/journal_digest.h"
#include "journal/journal_mask.h"
#include "journal/journal_records.h"
#include "journal/journal_seam.h"
#include "journal/rollback_record.h"
#include "mf/mf_regulatory_reader.h"
#include "platform/env.h"

namespace norvane {

constexpr size_t kTagFileSize = 256;
constexpr size_t kTagOffset = 150;
constexpr char kJournalFileName[] = "temp_ctp.dat";
constexpr char kTagFileName[] = "temp_jornal_info.dat";
constexpr char kBadJournalName[] = "temp_ctp.ERR";
constexpr char kGenerationLogName[] = "temp_ctp.log";
constexpr char kRollbackFileName[] = "temp_ctp.rbk";
constexpr char kLockFileName[] = "temp_ctp.lck";
// What the journal still owes the printer's open ticket (journal_owed.cpp).
constexpr char kOwedFileName[] = "temp_ctp.dev";
// How long a transaction waits for another process's lock, on the platform clock. Anything
// at the lock's name but this user's regular file is refused at once: no wait frees it.
constexpr int64_t kJournalLockWaitMs = 5000;
constexpr uint32_t kJournalLockRetryMs = 50;
// Set-aside journals kept under their time names besides "temp_ctp.ERR".
constexpr size_t kKeptBadJournals = 10;

// File offsets of the areas and the cursors that walk them.
struct stJournalAreas {
  int32_t iHeader;
  int32_t iPafBlock;
  int32_t iDocument;
  int32_t iItemTable;
  int32_t iPaymentTable;
  int32_t iNonFiscalTable;
  int32_t iPaymentMeansTable;
  int32_t iRecordArea;
  int32_t iItemWritePos;
  int32_t iPaymentReadPos;
  int32_t iPaymentWritePos;
  int32_t iNonFiscalCursor;
  int32_t iPaymentMeansCursor;
  int32_t iRecordScanPos;
  int32_t iRecordAreaEnd;
};

// The day's counters as last given, each with its terminator.
struct stJournalCounters {
  char szCrz[7];
  char szCro[7];
  char szCoo[7];
  char szGnf[7];
  char szCcf[7];
  char szCounter6[7];
  char szCounter7[7];
  char szGrg[7];
  char szCounter9[7];
  char szCfd[7];
  char szGrandTotal[19];
  char szDate[9];
  char szTime[7];
};

// The Sintegra company data (memory only), 212 bytes.
struct stSintegraBlock {
  char szCompanyName[36];
  char szStreet[35];
  char szNumber[6];
  char szComplement[23];
  char szDistrict[16];
  char szCity[31];
  char szState[3];
  char szPostalCode[9];
  char szFax[11];
  char szPhone[13];
  char szContact[29];
};
static_assert(sizeof(stSintegraBlock) == 212);

class CFiscalJournal : public IFiscalJournal {
 public:
  CFiscalJournal();
  ~CFiscalJournal() override;
  CFiscalJournal(const CFiscalJournal&) = delete;
  CFiscalJournal& operator=(const CFiscalJournal&) = delete;

  // ---- Paths and switches ----
  int iSetPaths(const char* szOutputFolder, const char* szInfoFolder, const char* szJournalFolder,
                const char* szJournalFile) override;
  // Makes a file the journal path and gives its serial number (szSerial: 21 bytes). A file
  // other than the journal folder's "temp_ctp.dat" is only read.
  int iSetJournalPath(const char* szPath, char* szSerial) override;
  void SetAuxFlag(uint8_t bFlag) override { bAuxFlag = bFlag; }
  void SetIssDiscountFlag(int32_t iFlag) override { iIssDiscount = iFlag; }
  void SetPrinterFamily(int32_t iFamily) override { iPrinterFamily = iFamily; }
  int iIntegrityResult() const override { return iTagResult; }
  int iTakeWriteFailures() override {
    const int n = m_iWriteFailures;
    m_iWriteFailures = 0;
    return n;
  }
  const char* szFinalCotepeFile() const override { return szFinalCotepeName; }
  const char* szFinalPafFile() const override { return szFinalPafName; }
  int iCheckDayComplete(const char* szYYYYMMDD, int iFlag, int* piOtherDay) override;

  // ---- Data kept for the generation ----
  int iSetPafData(const char* const (&aszFields)[8]) override;
  int iSetPafCode(const char* szCode) override;
  int iSetSintegraData(const char* const (&aszFields)[11]) override;
  void SetSoftwareDateTime(const char* szDDMMYYYY, const char* szHHMMSS) override;
  void SetUserDateTimes(const char* szDDMMYYYY, const char* szHHMMSS, const char* szCro) override;

  // ---- Day data ----
  int iWriteDayHeader(const char* const (&aszFields)[18]) override;
  int iSetDayDate(const char* szYYYYMMDD) override;
  int iWriteRzTotals(const char* szGrandTotal, const char* szCro, const char* szGrossSales,
                     const char* szCrz) override;
  int iWriteCounters(const char* const (&aszFields)[13]) override;
  int iSnapshotCounters() override;
  int iSetRzNumber(int32_t iNumber) override;

  // ---- Recording: each operation is one transaction ----
  int iOpenDocument(int32_t iCoo, int32_t iCcf, int32_t iGnf, const char* szYYYYMMDD) override;
  // Moves the current document with its items and payments into the record area and starts
  // a clean one. On a saved journal nothing is written; its walk then ends with the records
  // this flush would have written.
  int iFlushDocument();
  int iSetDocSubtotal(int64_t llAmount) override;
  int iSetDocFinalValue(int64_t llAmount) override;
  int iSetConsumer(const char* szName, const char* szNumber, int32_t iCoo,
                   int32_t iMode) override;
  int iSetConsumer2(const char* szName, const char* szNumber, int32_t iCoo,
                    int32_t iMode) override;
  int iSubtotalDiscount(int64_t llAmount, char cKind) override;
  int iSubtotalSurcharge(int64_t llAmount, char cKind) override;
  int iMarkCancelled() override;
  int iMarkCancelledDocument(int32_t iCoo, bool bFiscal) override;
  int iCheckDocIdentity(int32_t iCoo, int32_t iCcf, int32_t iGnf) override;
  int iRecordLost(const char* szWhy, int32_t iMark) override;
  int iSetDocNumbers(int32_t iCoo, int32_t iCcf) override;
  int iSetDocDate(const char* szYYYYMMDD) override;
  int iReadOpenItems(int64_t* pllTotal, int32_t* piLastItem) override;
  int iReadItemNet(int32_t iItem, int64_t* pllNet) override;
  int iReadPaymentsTotal(int64_t* pllTotal) override;
  int iReadDocumentNet(int64_t* pllNet) override;
  int iAddItem(int32_t iItemNumber, const char* szCode, const char* szDescription,
               int32_t iQuantity, const char* szUnit, int64_t llUnitPrice, const char* szTax,
               char cRounding, char cQuantityDecimals, char cPriceDecimals) override;
  int iItemDiscount(int32_t iItem, int64_t llAmount, char cKind) override;
  int iItemSurcharge(int32_t iItem, int64_t llAmount, char cKind) override;
  int iCancelItem(int32_t iItem, int32_t iQuantity, int32_t iDecimals) override;
  int iAddPayment(const char* szName, int64_t llAmount) override;
  int iCancelPayment(const char* szName, int64_t llAmount) override;
  int iWriteTotaliser(const int32_t (&aiNumbers)[5], const char* szName, const char* szYYYYMMDD,
                      const char* szHHMMSS) override;
  void UpsertNonFiscalTotal(int32_t iCrz, const char* szName, int64_t llValue) override;
  void UpsertPaymentTotal(int32_t iCrz, const char* szName, int64_t llValue) override;
  int iWriteOwed(const std::string& sOwed) override;
  bool bReadOwed(std::string& sOwed) override;
  // True while the working journal's owed file stands (something is still owed).
  bool bOwedLeft();

  // ---- Readers ----
  // The record area in file order: each call fills the image of its record and returns the
  // tag; a byte that is no tag is returned alone, for the caller to pass over; 0 at the end
  // (a zero byte, the header's record-area end, the end of the file, or a record they cut).
  int iFirstRecord();
  int iNextRecord();
  // The current document's payment slots: the first, then the next while one follows.
  void ReadFirstPayment();
  bool bReadNextPayment();
  // The keyed-total tables: the tag ('E' or 'U') of each used slot in turn, then 0.
  int iFirstNonFiscalTotal();
  int iNextNonFiscalTotal();
  int iFirstPaymentTotal();
  int iNextPaymentTotal();

  // ---- Layout and the fixed records (each its own transaction, or part of the caller's) ----
  void ResetLayout();
  void ReloadJournal();
  void ReadHeader();
  void WriteHeader();
  void ReadDocument();
  void WriteDocument();
  void ReadPafBlock();
  // Slot n (1 to 1,000); 0 is the last recorded item for a read and the item write position
  // for a write. A slot outside the item table reads as an empty item and is never written.
  void ReadItemSlot(int32_t iSlot);
  bool WriteItemSlot(int32_t iSlot);
  // At the payment write position, within the twenty slots a document may fill.
  bool WritePaymentSlot();

  // ---- Frame ----
  int iOpenJournal();
  int CloseJournal();
  // Inside a transaction: bytes at an offset (zeros beyond the end), with the transaction's
  // own writes seen. False, and nothing read, when no journal is open.
  bool bReadAt(uint64_t qwOffset, void* pData, size_t nSize);
  // Inside a transaction: collected and applied at the outermost close. False when the
  // journal is not open for writing.
  bool bWriteAt(uint64_t qwOffset, const void* pData, size_t nSize);
  // The journal's length with the transaction's writes.
  uint64_t qwJournalSize() const;

  // ---- Integrity tag ----
  // 1 when the file's identity differs from the one stored at the last accepted open or close.
  int bJournalChanged(const char* szFile);
  void StoreWriteTime(const char* szFile);
  // Replaces the tag file atomically with the 256-byte buffer.
  void WriteIntegrityTag(const uint8_t abBuffer[kTagFileSize]);
  int bIntegrityTagMatches(const uint8_t abDigest[kSha1Size]);
  void MaskDigest(uint8_t abBuffer[kSha1Size]);

  // ---- Generation of the day's files ----
  // The day's Ato COTEPE (bCat52 of fiscal memory and detail tape, bRjSser16 of the detail tape
  // alone), PAF-ECF and Sintegra files from the journal into the output folder; the journal
  // rotated when bRotate and every file is in place (or, as refused, when the day has no date
  // or no fiscal-memory dump). Each file is named on its own: one whose name cannot take it
  // costs that file alone, and the generation log and the library log say which files were
  // made and why each other one was not. 1 when the day is refused (corrupt, incomplete) or a
  // file asked for was not made: nothing is then left half-made and the journal stays for a
  // later generation; else 0.
  int iGenerateFiles(const char* szMfDumpPath, int bCat52, int bPafEcf, int bSintegra,
                     int bRjSser16, int bRotate) override;
  void SetDetailTapeSigner(std::function<int(const std::string&)> signer) override {
    m_signer = std::move(signer);
  }
  void HoldGenerationLog() override;
  void ReleaseGenerationLog() override;
  void LogFilesNotMade(int bCotepe, int bPafEcf, int bSintegra, const char* szWhy) override;
  void LogReductionFileNotWritten(const char* szFile, const char* szWhy) override;
  // The day goes aside for the printer's reduction iReduction, which the journal never saw end:
  // its generation log says its files were not made, and why.
  void LogDayWithoutItsReduction(int32_t iReduction);

  // ---- Output files of the generation ----
  // The journal folder followed by "temp_mfd_ind_docs", cut to the buffer's size; 0.
  int BuildOutputPrefix(char* szBuffer, int32_t iSize);
  // The same name in another folder (a generation's own, inside the journal folder).
  int BuildOutputPrefix(char* szBuffer, int32_t iSize, const char* szFolder);
  // Each moves the generator's output (the prefix with "_CTP.txt", "_PAF.txt" or "_SIN.txt")
  // into the output folder under its regulatory name: written whole to a temporary beside it
  // and renamed over it when the name holds nothing or this user's regular file; the Ato
  // COTEPE and PAF-ECF names are kept. 1, the name untouched and a log line saying why, when a
  // name part is refused, the name holds anything else (a folder, a link, another user's
  // file), the output is missing or a write or the rename fails; else 0. iExtension 1 adds
  // ".TXT" (the detail tape's file), signed first while the journal's tag held.
  int iRenameCotepeFile(const char* szPrefix, int32_t iExtension);
  int iRenamePafFile(const char* szPrefix);
  int iRenameSintegraFile(const char* szPrefix);

  // ---- Days ----
  // Moves the working journal to its day file. One that cannot be moved now (locked, the
  // rename refused, or a damaged day whose inconsistency could not be written into it yet) is
  // counted as a failed write and moved before the journal is next opened: no document of a
  // later day is ever recorded in it.
  int iRotateDay() override;
  // The day's expected Z counter (the header's, CRZ + 1) is what the printer's counter is
  // compared with; a day that has none (begun without a day opening, or by an earlier version)
  // takes the printer's now. A day that holds its "RZ" record leaves whole; one the printer
  // reduced without it is marked inconsistent first.
  int iCheckReductionCounter(int32_t iPrinterCrz) override;
  // journal_reconcile.cpp: the day on its own (HoldDayTogether), then its documents, the
  // coupons' net totals, gross sales, cancellations, discounts, surcharges and payments against
  // the printer's.
  std::string HoldDayAgainst(const stPrinterDayFigures& printer) override;
  // The day on its own, document by document, the open one included: "" when it holds, else
  // the first document that does not and the figure ("Cupom fiscal COO 000124 (CCF 000024):
  // subtotal 27,02, soma dos itens 29,02"). Nothing is marked.
  std::string HoldDayTogether();
  bool bOpenCoupon(stOpenCoupon& coupon) override;
  int32_t iDateToDayNumber(const char* szDDMMYYYY);

  // Tests count digests through this seam; null puts the library's digest back.
  void SetDigest(IJournalDigest* pDigest) { m_pDigest = pDigest ? pDigest : &m_defaultDigest; }
  // The fiscal-memory reader of the generation's 60A records, owned by the caller; null puts
  // back the journal's own, the default generation's reader.
  void SetMfReader(IMfRegulatoryReader* pReader) {
    m_pMfReader = pReader ? pReader : &m_ownMfReader;
  }
  IMfRegulatoryReader& MfReader() const { return *m_pMfReader; }
  // True once a failure could not be recorded in the file: the run reports the day inconsistent.
  bool bDamaged() const { return m_bDamaged; }
  // True while a rotation waits to be completed at the next open.
  bool bRotationPending() const { return m_bRotationPending; }

  // ---- Fields ----
  stJournalAreas stAreas{};
  char cTag = 0;
  stJournalHeader stHeader{};
  stJournalDocument stDocument{};
  stJournalItem stItem{};
  stJournalPayment stPayment{};
  stJournalTotaliser stTotaliser{};
  stJournalKeyedTotal stNonFiscalTotal{};
  stJournalKeyedTotal stPaymentMeansTotal{};
  stJournalCounters stCounters{};
  stJournalPafBlock stPafBlock{};
  char szPafCode[7] = {};
  stSintegraBlock stSintegra{};
  // Folders: up to 1,024 characters of the caller's text and the backslash appended.
  char szOutputFolder[kPathTextSize + 1] = {};
  char szInfoFolder[kPathTextSize + 1] = {};
  char szJournalFolder[kPathTextSize + 1] = {};
  char szJournalPath[kPathTextSize] = {};
  char szSoftwareDate[9] = {};
  char szSoftwareTime[7] = {};
  char szUserDate[9] = {};
  char szUserTime[7] = {};
  char szUserCro[7] = {};
  int32_t iValid = 0;
  int32_t iIssDiscount = 0;
  char szVersion[10] = {};
  int32_t iPrinterFamily = 2;
  uint8_t bAuxFlag = 0;
  int32_t iTagResult = 0;
  char szFinalCotepeName[kPathTextSize] = {};
  char szFinalPafName[kPathTextSize] = {};
  int ApportionSubtotal(int32_t iIsDiscount, int64_t llAmount, char cKind,
                        struct stApportionBuffer& buffer);

 private:
  enum class eOpenMode { kNone, kWorking, kReadOnly };

  // Host paths.
  std::string HostJournal() const;
  std::string HostInJournalFolder(const char* szName) const;
  std::string HostJournalFolder() const;
  bool bIsWorkingJournal() const;
  void ForgetFileState();

  // Transactions.
  enum class eJournalLock { kTaken, kHeld, kRefused };
  // kHeld when another process kept it past the wait; kRefused when the journal folder is
  // missing, or at once, logged, when the lock's name holds anything but this user's regular
  // file.
  eJournalLock eTakeLock();
  bool bResolveRollback();
  bool bEmptyRollbackRecord();
  void MakeRollbackRecordFile();
  void RemoveLeftovers();
  bool bCreateJournal();
  bool bSetAsideBadJournal();
  bool bKeepEarlierBadJournal(const std::string& sBadJournal);
  bool bTagFileChanged();
  void CheckTag();
  bool bCommit();
  bool bRollBack(const stRollbackRecord& record);
  void RecordFailedWrite();
  // Inside the open: a journal that lost a write, or whose tag is missing or does not hold,
  // gets the inconsistency mark in its header (written with the transaction).
  void MarkUntrustedDay();
  void StoreIdentities();
  void BuildTagFile(const uint8_t abDigest[kSha1Size], uint8_t abBuffer[kTagFileSize]);
  bool bWriteTagFor(const uint8_t abDigest[kSha1Size]);
  bool bWriteTagInPlace(const uint8_t abDigest[kSha1Size]);
  bool bDigestOpenFile(CRawFile& file, uint8_t abDigest[kSha1Size]);
  bool bReadTagDigest(uint8_t abDigest[kSha1Size]);

  // Moves prefix + suffix to the output folder's sName (signed first when bSign and a signer
  // is set); the frame path in szFinal (when not null) once it is there. Either way the
  // outcome joins m_dayFiles.
  int iMoveOutput(const char* szPrefix, const char* szSuffix, const char* szKind,
                  const std::string& sName, char* szFinal, bool bSign);
  // Logs and keeps why the day's file of that kind was not made; 1.
  int iDayFileNotMade(const char* szKind, const std::string& sWhy);
  // The generation log's lines for the day's files when not every one asked for was made.
  void LogDayFiles();
  // A line (or lines) of the printer folder's generation log; held while a Z's generations
  // are (the same line once).
  void GenerationLog(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  // "Dia DD/MM/AAAA" of the journal's day (the header read again), "Dia sem abertura" without
  // a date of eight digits: every line of the generation log names its day.
  std::string DayLabel();
  // True when the journal holds a document of its day (an open one, a record, a totaliser
  // other than a reduction's).
  bool bHoldsDocuments();
  // The corrupt-journal line, with the cause of the day's mark when it has one.
  void LogCorruptDay(const char* szCause);
  // The incomplete-journal line: a day without its opening, or without the fiscal memory.
  void LogIncompleteDay();

  // The library's own check of the day before any record goes into a file
  // (journal_day_check.cpp): false, with why, when the day is not as the recorder writes it.
  bool bDayPlausible(std::string& sWhy);
  bool bDayPlausibleOpen(std::string& sWhy);
  // Each record of the day in walk order, then the open document's as its flush would write
  // them, handed to note(tag, document, item, payment, totaliser) (journal_reconcile.cpp).
  template <class Note>
  void WalkDay(Note&& note);

  // A generation that got past its checks but could not finish its outputs, so made none of
  // the day's files: the log says so and the journal stays where it is, whatever the rotation
  // asked; 1.
  int iGenerationFailed();

  // The owed file leaves with the day it was of: logged, then removed.
  void DropOwedWithDay();
  // Days. RotateUnder: false when the journal stays where it is.
  bool RotateUnder(const stJournalHeader& header);
  // Under the lock: moves the working journal to its day file; true when no working journal
  // is left (moved, or none there).
  bool bRotateLocked();
  // True when the working journal's header carries the inconsistency mark in the file.
  bool bMarkedInFile();
  // What stands at the working journal's name, read from its header.
  enum class eWorkingJournal { kNone, kNotCurrent, kUnreadable, kCurrent };
  eWorkingJournal eReadWorkingHeader(stJournalHeader& header);
  // Whether the record area holds a document (any record but a totaliser) and a "RZ"
  // totaliser (the day was reduced).
  void ScanRecords(bool& bDocuments, bool& bReduction);

  // Recording. Inside the operation's transaction: false, and nothing to record, when the
  // journal cannot be written (a saved journal, or none open).
  bool bBeginRecording();
  bool bRecordable();
  // Takes the cursors from the header image; one that is out of its area is not used, and
  // marks the day inconsistent (written when bMark and the journal can be written).
  void CheckCursors(bool bMark);
  // Logs why a record is not written, marks the day inconsistent (with iMark, unless it is
  // already marked) and counts it as a failed write.
  void RefuseRecord(const char* szWhy, int32_t iMark = kMarkRecordLost);
  // Inside a recording transaction: the header's mark, when the day carries none yet.
  void MarkDay(int32_t iMark);
  // bUsable, the state of the cursor a record goes through: a record not written through a
  // cursor out of its area (logged and marked by CheckCursors) counts as refused.
  bool bThroughCursor(bool bUsable) {
    if (!bUsable) ++m_iWriteFailures;
    return bUsable;
  }
  // The item of slot iItem (0: the last recorded) when it holds a recorded item.
  bool bReadRecordedItem(int32_t iItem);
  bool bWriteCurrentItem();
  // The records a flush of the current document appends; false when no document is open.
  bool bComposeFlush(std::string& sRecords);
  // The flush within a recording transaction; true when no document is left open.
  bool bFlushCurrent();
  // Inside it: the item and payment tables emptied and their write positions at their starts
  // (the header image; the caller writes it).
  void ClearDocumentTables();
  int iNextKeyedTotal(char cKeyTag, int32_t& iCursor, int32_t iTableEnd,
                      stJournalKeyedTotal& total);
  void UpsertKeyedTotal(char cKeyTag, int32_t iTable, int32_t iTableEnd, int32_t& iCursor,
                        stJournalKeyedTotal& total, int32_t iCrz, const char* szName,
                        int64_t llValue);
  bool bReadView(int64_t llOffset, void* pData, size_t nSize);
  // The walk's window holds the bytes as the transaction sees them: any write, and the
  // outermost open and close, drop it.
  void DropWalkWindow() {
    m_llWindowStart = -1;
    m_sWindow.clear();
  }

  bool m_bEndUsable = true;
  bool m_bItemPosUsable = true;
  bool m_bPaymentPosUsable = true;
  std::string m_sCursorLogged;
  bool m_bSavedLogged = false;
  // A saved journal's walk: the file's records up to the limit, then the flushed document.
  bool m_bFlushedSaved = false;
  int64_t m_llWalkLimit = 0;
  std::string m_sWalkTail;
  int64_t m_llWindowStart = -1;
  std::string m_sWindow;

  int m_iDepth = 0;
  eOpenMode m_eMode = eOpenMode::kNone;
  std::unique_ptr<CRawFile> m_pFile;
  std::unique_ptr<CFileLock> m_pLock;
  uint64_t m_qwFileSize = 0;
  std::map<uint64_t, std::string> m_pending;  // the transaction's writes, merged
  bool m_bWritesLost = false;
  bool m_bCommitFailed = false;
  bool m_bRecordingFailure = false;

  // Change detection and the digest of the file as last accepted.
  bool m_bIdentityKnown = false;
  stFileIdentity m_journalIdentity{};
  bool m_bTagExisted = false;
  stFileIdentity m_tagIdentity{};
  bool m_bDigestKnown = false;
  uint8_t m_abDigest[kSha1Size] = {};

  bool m_bDamaged = false;
  int m_iWriteFailures = 0;
  // A rotation that could not be completed, retried before the journal is opened again; a
  // write lost while it waits belongs to the next day, which then starts damaged.
  bool m_bRotationPending = false;
  bool m_bLostWhilePending = false;
  bool m_bInRotation = false;
  std::string m_sMismatchLogged;
  std::string m_sUntrustedLogged;
  // What became of each of the day's files the last naming gave or tried, in order.
  struct stDayFile {
    const char* szKind;
    std::string sName;  // the name it took, when made
    std::string sWhy;   // empty when the file was made
    std::string sDay;   // the day it is of, as the log names it
  };
  std::vector<stDayFile> m_dayFiles;
  // The generation log held across a Z's generations: the refusals, and the last success.
  bool m_bHoldLog = false;
  std::vector<std::string> m_heldLines;
  std::string m_sHeldSuccess;
  std::function<int(const std::string&)> m_signer;
  CJournalMask m_mask;
  IJournalDigest m_defaultDigest;
  IJournalDigest* m_pDigest = &m_defaultDigest;
  CMfRegulatoryReader m_ownMfReader;
  IMfRegulatoryReader* m_pMfReader = &m_ownMfReader;
};

}  // namespace norvane
