/*
 * Carries a run from construction to the finished file, apart from building the records
 * themselves. WriteLine and the two list methods append to working files chosen by iTempIndex, and
 * Close copies those files in register order into one output, committed only when the whole copy
 * succeeds. In mode 4 the copy also marks cancelled documents, using the COO and change-of-payment
 * lists gathered during the run. Open must succeed before Close will produce anything, and the
 * kept failure status decides whether Close assembles at all.
 */
#include "writers/cotepe_writer.h"

#include <cstring>
#include <set>
#include <string>

#include "frame/library_log.h"
#include "writers/fixed_fields.h"

namespace norvane {

// The two lists of the mode-4 pass as look-up sets.
struct stCtpCancelLists {
  std::set<std::string> remoteDocs;      // nine-digit COOs
  std::set<std::string> changePayments;  // nine-digit COO and the means in 15 columns
};

namespace {

constexpr size_t kCooWidth = 9;
constexpr size_t kMeansWidth = 15;
// 9 + 15 = 24 bytes. AddChangePaymentVoid writes records with no line end, so LoadLists relies on
// this exact width to tell one from the next.
constexpr size_t kChangeRecordWidth = kCooWidth + kMeansWidth;

// Where the mode-4 pass finds the COO of a line and puts its cancel mark (columns from 1).
struct stCancelMark {
  int iRegister;
  size_t nCooColumn;
  size_t nMarkColumn;
};
// Used in mode 4 only, where bLater() always holds and the COO takes nine digits. For E14 the COO
// is columns 56 to 64 and the mark goes in column 129.
const stCancelMark kCancelMarks[] = {
    {14, 56, 129},
    {15, 47, 237},
    {19, 47, 129},
    {20, 47, 135},
    {21, 47, 102},
};
// E21: the payment name the change-of-payment list is keyed on, and the value copied into the
// reversed value when the payment was voided.
constexpr size_t kE21MeansColumn = 74;
constexpr size_t kE21ValueColumn = 89;
constexpr size_t kE21ValueWidth = 13;
constexpr size_t kE21ReversedColumn = 103;

// The order is tied to iTempIndex: registers 1 to 22 sit at 0 to 21, then the remote document list
// at 22 and the change-of-payment list at 23.
const char* const kTempNames[CCotepeWriter::kTempFiles] = {
    "ctp_tmp_01.tmp", "ctp_tmp_02.tmp", "ctp_tmp_03.tmp", "ctp_tmp_04.tmp", "ctp_tmp_05.tmp",
    "ctp_tmp_06.tmp", "ctp_tmp_07.tmp", "ctp_tmp_08.tmp", "ctp_tmp_09.tmp", "ctp_tmp_10.tmp",
    "ctp_tmp_11.tmp", "ctp_tmp_12.tmp", "ctp_tmp_13.tmp", "ctp_tmp_14.tmp", "ctp_tmp_15.tmp",
    "ctp_tmp_16.tmp", "ctp_tmp_17.tmp", "ctp_tmp_18.tmp", "ctp_tmp_19.tmp", "ctp_tmp_20.tmp",
    "ctp_tmp_21.tmp", "ctp_tmp_22.tmp", "ctp_tmp_Remote_Doc.tmp", "ctp_tmp_Change_Payment_Void.tmp",
};

int32_t iModeOfCapacity(int32_t iCapacity) {
  switch (iCapacity) {
    case 3000:
      return 2;
    case 3500:
      return 3;
    case 3650:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

// The mode is taken from the capacity as given, while the tables use the value clamped at 0. The
// extra row lets reduction numbers 0 to the capacity index directly: 3650 gives 3651 rows of 86
// totaliser slots.
CCotepeWriter::CCotepeWriter(int32_t iCapacity)
    : m_iCapacity(iCapacity < 0 ? 0 : iCapacity), m_iMode(iModeOfCapacity(iCapacity)),
      m_files(m_status, kTempNames, kTempFiles) {
  m_pReductions = MakeZeroedTable<stCtpReduction>(static_cast<size_t>(m_iCapacity) + 1);
  m_pTotalisers = MakeZeroedTable<stCtpTotaliser>((static_cast<size_t>(m_iCapacity) + 1) *
                                                  static_cast<size_t>(iTotaliserSlots()));
  m_pItems = std::make_unique<stCtpItem[]>(kItemSlots);
  m_pVoucherItems = std::make_unique<stCtpVoucherItem[]>(kVoucherItemSlots);
  m_pPayments = std::make_unique<stCtpPayment[]>(kPaymentSlots);
}

CCotepeWriter::~CCotepeWriter() = default;

// The three arguments are ignored. The reduction and totaliser tables, the written flags and the
// ignored-record counts are not touched here.
void CCotepeWriter::Reset(int32_t, int32_t, int32_t) {
  m_ident = {};
  m_heldE11.clear();
  m_bE01Written = false;
  m_taxpayer = {};
  SetSlot(m_taxpayer.szGrandTotal, "000000000000000000");
  m_coupon = {};
  m_voucher = {};
  for (int i = 0; i < kVoucherItemSlots; ++i) m_pVoucherItems[i] = {};
  for (int i = 0; i < kPaymentSlots; ++i) m_pPayments[i] = {};
  m_iItemNumber = 0;
  m_iVoucherItemNumber = 0;
  // The item table stays, but nothing in it is pending any more.
  for (bool& b : m_abItemStaged) b = false;
  for (bool& b : m_abVoucherItemStaged) b = false;
  m_iPaymentCount = 0;
  m_iVoucherCount = 0;
  m_bFillerLetter = 0;
}

int CCotepeWriter::iTempIndex(int32_t iRegister) {
  if (iRegister >= 1 && iRegister <= kRegisters) return iRegister - 1;
  if (iRegister == kRemoteDocList) return kRegisters;
  if (iRegister == kChangePaymentList) return kRegisters + 1;
  return -1;
}

const char* CCotepeWriter::TempFileName(int iIndex) { return kTempNames[iIndex]; }

// Files of an earlier Open are closed first. A refused path leaves m_bOpen false, so a later Close
// only logs. 1023 characters pass, 1024 do not.
void CCotepeWriter::Open(const char* szOutputPath, const char* szTempFolder) {
  m_files.CloseAll();
  m_bOpen = false;
  std::string_view sOutput = szOutputPath ? szOutputPath : "";
  std::string_view sFolder = szTempFolder ? szTempFolder : "";
  if (sOutput.size() > kPathLimit || sFolder.size() > kPathLimit) {
    m_status.Fail("Caminho com mais de 1023 caracteres recusado:", sOutput.size() > kPathLimit ? sOutput : sFolder);
    return;
  }
  m_sOutputPath = std::string(sOutput);
  m_bOpen = true;
  m_files.OpenAll(sFolder);
}

// Only the first two characters are kept, which with the terminator fill the three-byte slot.
void CCotepeWriter::SetUserNumber(const char* szUserNumber) {
  SetSlot(m_szUserNumber, std::string_view(szUserNumber ? szUserNumber : "").substr(0, 2));
}

void CCotepeWriter::SetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) {
  std::string_view sSerial = szSerial ? szSerial : "";
  std::string_view sModel = szModel ? szModel : "";
  SetSlot(m_szFillerSerial, sSerial);
  SetSlot(m_szDefaultSerial, sSerial);
  SetSlot(m_szFillerModel, sModel);
  SetSlot(m_szDefaultModel, sModel);
  m_bFillerLetter = bLetter;
}

void CCotepeWriter::WriteLine(std::string_view sLine, int32_t iRegister) {
  m_files.Write(iTempIndex(iRegister), sLine);
}

// Each COO ends with a line break because LoadLists reads this list line by line, unlike the
// change-of-payment list.
void CCotepeWriter::AddRemoteDoc(int32_t iCoo) {
  std::string sLine;
  AppendNumber(sLine, iCoo, kCooWidth, "Documento remoto", "COO");
  WriteLine(sLine + "\n", kRemoteDocList);
}

void CCotepeWriter::AddChangePaymentVoid(int32_t iCoo, const char* szMeans) {
  std::string sRecord;
  AppendNumber(sRecord, iCoo, kCooWidth, "Troca de pagamento", "COO");
  AppendText(sRecord, szMeans ? szMeans : "", kMeansWidth, false);
  WriteLine(sRecord, kChangePaymentList);
}

// Needs the working files rewound, since they were last written at their end. A record shorter
// than 24 bytes ends the second loop and is not inserted.
void CCotepeWriter::LoadLists() {
  m_pLists = std::make_unique<stCtpCancelLists>();
  CFileStream& remote = m_files.File(iTempIndex(kRemoteDocList));
  std::string sLine;
  while (remote.GetLine(sLine)) m_pLists->remoteDocs.insert(sLine);
  CFileStream& change = m_files.File(iTempIndex(kChangePaymentList));
  char abRecord[kChangeRecordWidth];
  while (change.Read(abRecord, sizeof abRecord) == sizeof abRecord) {
    m_pLists->changePayments.insert(std::string(abRecord, sizeof abRecord));
  }
}

// Copies one register, setting 'S' where the line's COO is listed; an existing mark is never
// cleared. Lines too short for the columns involved pass through unchanged, which keeps the substr
// and replace calls in range.
bool CCotepeWriter::CopyMarked(int iIndex, int iRegister, CWriterOutput& out) {
  const stCancelMark* pMark = nullptr;
  for (const stCancelMark& mark : kCancelMarks) {
    if (mark.iRegister == iRegister) pMark = &mark;
  }
  std::string sLine;
  while (m_files.File(iIndex).GetLine(sLine)) {
    if (sLine.size() > kLongestLine) {
      LibraryLogOddity("Linha E%02d de %zu caracteres copiada sem altera\xE7\xE3o", iRegister, sLine.size());
    } else if (pMark != nullptr && sLine.size() >= pMark->nMarkColumn &&
               sLine.size() >= pMark->nCooColumn - 1 + kCooWidth &&
               (iRegister != 21 || sLine.size() >= kE21ReversedColumn - 1 + kE21ValueWidth)) {
      std::string sKey = sLine.substr(pMark->nCooColumn - 1, kCooWidth);
      bool bCancelled = m_pLists->remoteDocs.count(sKey) != 0;
      // A payment is also cancelled when its COO (columns 47 to 55) joined to its means (74 to 88)
      // matches a 24-character change record. Either way the value in columns 89 to 101 is copied
      // to 103 to 115, so an E21 line needs at least 115 characters.
      if (iRegister == 21) {
        bCancelled = bCancelled ||
                     m_pLists->changePayments.count(
                         sKey + sLine.substr(kE21MeansColumn - 1, kMeansWidth)) != 0;
        if (bCancelled) {
          sLine.replace(kE21ReversedColumn - 1, kE21ValueWidth,
                        sLine.substr(kE21ValueColumn - 1, kE21ValueWidth));
        }
      }
      if (bCancelled) sLine[pMark->nMarkColumn - 1] = 'S';
    }
    if (!out.Write(sLine + "\n")) return false;
  }
  return true;
}

void CCotepeWriter::Close() {
  if (!m_bOpen) {
    LibraryLogf("Arquivo Ato COTEPE n\xE3o gravado: o gerador n\xE3o foi aberto (%s)", m_sOutputPath.c_str());
    return;
  }
  // Logged before the failure check, so ignored records are reported even when no output is
  // written.
  LogIgnored();
  // Must come before LoadLists and the copy, which both read from the start.
  m_files.RewindAll();
  if (m_status.bFailed()) {
    LibraryLogf("Arquivo Ato COTEPE n\xE3o gravado ap\xF3s uma falha: %s", m_sOutputPath.c_str());
  } else {
    CWriterOutput out(m_status);
    bool bOk = out.Open(m_sOutputPath);
    bool bMarks = m_iMode == 4;
    if (bMarks) LoadLists();
    for (int iRegister = 1; bOk && iRegister <= kRegisters; ++iRegister) {
      if (iRegister == 22 && m_iMode != 4) break;  // no E22 outside mode 4, whatever the layout
      // Selects E14, E15 and E19 to E21, the registers in kCancelMarks; the others are copied as
      // they are.
      bool bMarked = bMarks && (iRegister == 14 || iRegister == 15 || iRegister >= 19) &&
                     iRegister <= 21;
      bOk = bMarked ? CopyMarked(iRegister - 1, iRegister, out)
                    : out.CopyFrom(m_files.File(iRegister - 1));
    }
    m_pLists.reset();
    // The first failed step stops the loop and skips the commit, and the output is then abandoned.
    if (bOk) bOk = out.Commit();
    if (!bOk) out.Abandon();
  }
  // Reached after success and failure alike, so the working files do not outlast the run; a second
  // Close finds the writer not open.
  m_files.CloseAll();
  m_bOpen = false;
}

void CCotepeWriter::LogIgnored() {
  if (m_iIgnoredReductions > 0 || m_iIgnoredTotalisers > 0) {
    LibraryLogf("Ato COTEPE: %d redu\xE7\xF5" "es fora de 0 a %d e %d totalizadores al\xE9m de %d posi\xE7\xF5" "es ignorados",
                m_iIgnoredReductions, m_iCapacity, m_iIgnoredTotalisers, iTotaliserSlots());
  }
}

}  // namespace norvane
