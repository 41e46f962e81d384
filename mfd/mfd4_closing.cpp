// What a generation 4 run hands the regulatory writers once, after its last template: the ECF
// identification for the Ato COTEPE and PAF-ECF files and the taxpayer with the grand total;
// and, for a cached day file ("SF"), the check of its day trailer.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"
#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kGtDigits = 18;
constexpr int kTrailerGtAt = 2;
constexpr int kTrailerCountersAt = 20;
constexpr int kTrailerCooAt = 28;
constexpr int kTrailerCooDigits = 6;
constexpr size_t kAddressSize = 121;  // 120 characters

// The fields both ECF identification records share.
template <typename tRecord>
void FillEcfIdentification(tRecord& r, const stMfd4Ident& ident, const stMfd4User& user, const stMfd4Owner& owner) {
  SetSlot(r.szSerial, SlotText(ident.szEcfSerial));
  r.bLetter = ident.cMfAdditional;
  SetSlot(r.szEcfType, SlotText(ident.szEcfType));
  SetSlot(r.szBrand, SlotText(ident.szBrand));
  SetSlot(r.szModel, SlotText(ident.szModel));
  char szText[16];
  std::snprintf(szText, sizeof szText, "%02d%02d%02d", ident.abVersion[0], ident.abVersion[1], ident.abVersion[2]);
  SetSlot(r.szSoftwareVersion, szText);
  char szDate[kMfdDateTextSize];
  FormatDateCompact(ident.iSwInstallDay, szDate);
  SetSlot(r.szInstallationDate, szDate);
  FormatTimeCompact(ident.iSwInstallSeconds, szDate);
  SetSlot(r.szInstallationTime, szDate);
  SetSlot(r.szSequenceNumber, SlotText(owner.szEcfNumber));
  char szCnpj[kMfdCnpjDigits + 1];
  CnpjDigits14(user.szUserCnpj, sizeof user.szUserCnpj, szCnpj);
  SetSlot(r.szUserCnpj, szCnpj);
}

}  // namespace

void CMfdParser4::EmitCotepeIdentification() {
  stCtpIdentRecord ident{};
  FillEcfIdentification(ident, m_ident, m_user, m_owner);
  SetSlot(ident.szSource, m_bTextTables ? "RZ " : "MFD");
  m_pFanOut->CtpSetEcfIdentification(ident);
}

void CMfdParser4::EmitOwnerAndGt() {
  stCtpTaxpayerRecord taxpayer{};
  SetSlot(taxpayer.szSerial, SlotText(m_ident.szEcfSerial));
  taxpayer.bLetter = m_ident.cMfAdditional;
  SetSlot(taxpayer.szModel, SlotText(m_ident.szModel));
  char szCnpj[kMfdCnpjDigits + 1];
  CnpjDigits14(m_user.szUserCnpj, sizeof m_user.szUserCnpj, szCnpj);
  SetSlot(taxpayer.szCnpj, szCnpj);
  SetSlot(taxpayer.szIe, SlotText(m_user.szUserIe));
  SetSlot(taxpayer.szName, SlotText(m_owner.szOwnerName));
  // The address lines were translated where they were read, as every dump text.
  char szAddress[kAddressSize];
  // The owner lines are terminated in their slots; the precision bounds each one anyway.
  std::snprintf(szAddress, sizeof szAddress, "%-56.56s%-56.56s%8.8s", m_owner.szAddress1, m_owner.szAddress2, " ");
  SetSlot(taxpayer.szAddress, szAddress);
  char szText[kMfdDateTextSize];
  FormatDateCompact(m_user.iUserRegDay, szText);
  SetSlot(taxpayer.szRegistrationDate, szText);
  FormatTimeCompact(m_user.iUserRegSeconds, szText);
  SetSlot(taxpayer.szRegistrationTime, szText);
  char szCro[16];
  std::snprintf(szCro, sizeof szCro, "%06d", m_counters.ai[kTotalsCroBC]);
  SetSlot(taxpayer.szCro, szCro);
  // 18 digits; a total past them (only a saturated one) keeps its low-order digits.
  const int64_t llTotal = m_accounts.llGrandTotal < 0 ? 0 : m_accounts.llGrandTotal;
  char szGrandTotal[32];
  const int n = std::snprintf(szGrandTotal, sizeof szGrandTotal, "%018lld", static_cast<long long>(llTotal));
  if (n > kGtDigits && !m_bGtLogged) {
    m_bGtLogged = true;
    LibraryLogOddity("MFD: grande total %s tem mais de %d d\xEDgitos; gravados os \xFAltimos %d", szGrandTotal, kGtDigits,
                kGtDigits);
  }
  SetSlot(taxpayer.szGrandTotal, std::string_view(szGrandTotal + (n > kGtDigits ? n - kGtDigits : 0)));
  m_pFanOut->CtpSetTaxpayer(taxpayer);  // an empty user number keeps the one stored
}

void CMfdParser4::EmitPafIdentification() {
  stPafIdentRecord ident{};
  FillEcfIdentification(ident, m_ident, m_user, m_owner);
  SetSlot(ident.szUserIe, SlotText(m_user.szUserIe));
  m_pFanOut->PafSetEcfIdentification(ident);
}

bool CMfdParser4::bCheckDayTrailer(const uint8_t* pTrailer) const {
  if (std::memcmp(pTrailer, "GT", 2) != 0 || std::memcmp(pTrailer + kTrailerCountersAt, "COUNTERS", 8) != 0) {
    return false;
  }
  int64_t llCoo = 0;
  if (!bReadDecimalField(pTrailer + kTrailerCooAt, kTrailerCooDigits, llCoo) ||
      llCoo != m_counters.ai[kTotalsCooBC]) {
    return false;
  }
  int64_t llGrandTotal = 0;
  return bReadDecimalField(pTrailer + kTrailerGtAt, kGtDigits, llGrandTotal) &&
         llGrandTotal == m_accounts.llGrandTotal;
}

void CMfdParser4::CheckDayTrailerAt(CMfdCursor& cursor) {
  constexpr int kTrailerSize = CMfdParserCore::kDayTrailerSize;
  uint8_t abTrailer[kTrailerSize];
  const int64_t llAt = cursor.FileOffset(cursor.Cursor());
  // The trailer is the file's last bytes, as the cache closes a day: a day file is never signed,
  // and what stands behind its trailer (an EAD line too) is not the cache's.
  bool bMatch = llAt >= 0 && llAt + kTrailerSize == m_llDumpSize;
  if (bMatch) {
    cursor.CopyOut(cursor.Cursor(), abTrailer, sizeof abTrailer);
    bMatch = bCheckDayTrailer(abTrailer);
  }
  // The loop stops at the trailer as at an unreadable template (and reports it); that is the
  // day file's own end, so a run that stopped there completed or failed by the trailer alone.
  const bool bStoppedAtTrailer = m_status.eResult == eMfdRunResult::kUnreadableTemplate &&
                                 m_status.llOffset == llAt && m_status.wTemplate == ('G' | ('T' << 8));
  if (bMatch) {
    if (bStoppedAtTrailer) m_status.eResult = eMfdRunResult::kCompleted;
    return;
  }
  m_pFanOut->SetDeleteOnClose();
  if (m_status.eResult == eMfdRunResult::kCompleted || bStoppedAtTrailer) {
    m_status.eResult = eMfdRunResult::kDayTrailerMismatch;
  }
}

}  // namespace norvane
