// What a detail-tape run hands the regulatory writers once, after its last template: the ECF
// identification for the Ato COTEPE and PAF-ECF files and the taxpayer with the grand total,
// from the last identification read; and, for a day file the segmented cache closed, the check of
// the day trailer it appended against the COO and grand total the run arrived at.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kGtDigits = 18;
constexpr size_t kAddressSize = 121;  // 120 characters
// The day trailer: "GT", 18 digits, "COUNTERS", 84 characters (the COO first), "DATETIME", 14.
constexpr int kTrailerGtAt = 2;
constexpr int kTrailerCountersAt = 20;
constexpr int kTrailerCooAt = 28;
constexpr int kTrailerCooDigits = 6;

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

struct stIdentTexts {
  char szCnpj[kMfdCnpjDigits + 1];
  char szVersion[16];
  char szInstallDate[kMfdDateTextSize];
  char szInstallTime[kMfdDateTextSize];
};

stIdentTexts IdentTexts(const stMfdIdentification& ident) {
  stIdentTexts texts;
  CnpjDigits14(ident.szCnpj, sizeof ident.szCnpj, texts.szCnpj);
  std::snprintf(texts.szVersion, sizeof texts.szVersion, "%02d%02d%02d", ident.abVersion[0], ident.abVersion[1],
                ident.abVersion[2]);
  FormatDateCompact(ident.iInstallDay, texts.szInstallDate);
  FormatTimeCompact(ident.iInstallSeconds, texts.szInstallTime);
  return texts;
}

// The fields both ECF identification records share.
template <typename tRecord>
void FillEcfIdentification(tRecord& r, const stMfdIdentification& ident, const stMfdCompanyTexts& company) {
  const stIdentTexts texts = IdentTexts(ident);
  SetSlot(r.szSerial, SlotView(ident.szSerial));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szEcfType, SlotView(ident.szEcfType));
  SetSlot(r.szBrand, SlotView(ident.szBrand));
  SetSlot(r.szModel, SlotView(ident.szModel));
  SetSlot(r.szSoftwareVersion, texts.szVersion);
  SetSlot(r.szInstallationDate, texts.szInstallDate);
  SetSlot(r.szInstallationTime, texts.szInstallTime);
  SetSlot(r.szSequenceNumber, SlotView(company.szEcfNumber));
  SetSlot(r.szUserCnpj, texts.szCnpj);
}

}  // namespace

bool CMfdParserCore::bCheckDayTrailer(const uint8_t* pTrailer) const {
  if (std::memcmp(pTrailer, "GT", 2) != 0 || std::memcmp(pTrailer + kTrailerCountersAt, "COUNTERS", 8) != 0) {
    return false;
  }
  int64_t llCoo = 0;
  if (!bReadDecimalField(pTrailer + kTrailerCooAt, kTrailerCooDigits, llCoo) || llCoo != iCounter(eMfdCounter::kCoo)) {
    return false;
  }
  int64_t llGrandTotal = 0;
  return bReadDecimalField(pTrailer + kTrailerGtAt, kGtDigits, llGrandTotal) && llGrandTotal == m_ident.llGrandTotal;
}

void CMfdParserCore::CheckDayTrailerAt(CMfdCursor& cursor, int64_t llAt) {
  uint8_t abTrailer[kDayTrailerSize];
  // The trailer is the file's last bytes, as the cache closes a day: a day file is never signed,
  // and what stands behind its trailer (an EAD line too) is not the cache's.
  bool bMatch = llAt >= 0 && llAt + kDayTrailerSize == m_llDumpSize;
  if (bMatch) {
    cursor.CopyOut(llAt - cursor.WindowBase(), abTrailer, sizeof abTrailer);
    bMatch = bCheckDayTrailer(abTrailer);
  }
  if (bMatch) return;
  m_pFanOut->SetDeleteOnClose();
  // A run that stopped at an unreadable template keeps that status, which says where.
  if (m_status.eResult == eMfdRunResult::kCompleted) m_status.eResult = eMfdRunResult::kDayTrailerMismatch;
}

void CMfdParserCore::EmitCotepeIdentification() {
  stCtpIdentRecord ident{};
  FillEcfIdentification(ident, m_ident, m_company);
  SetSlot(ident.szSource, m_generation.data.bGeneration3 && m_bTableLayout ? "RZ " : "MFD");
  m_pFanOut->CtpSetEcfIdentification(ident);
}

void CMfdParserCore::EmitOwnerAndGt() {
  const bool bGen3 = m_generation.data.bGeneration3;
  char szAddress[kAddressSize];
  const std::string_view sLine3 = SlotView(m_company.aszLine[2]);
  const std::string_view sLine4 = SlotView(m_company.aszLine[3]);
  std::snprintf(szAddress, sizeof szAddress, bGen3 ? "%-56.56s%-56.56s%8.8s" : "%-40.40s%-40.40s%40.40s",
                std::string(sLine3).c_str(), std::string(sLine4).c_str(), " ");
  // The default generation keeps its company lines as stored: the address is translated here,
  // once. Generation 3 translated them where it read them.
  if (!bGen3) iConvert(szAddress);

  stCtpTaxpayerRecord taxpayer{};
  SetSlot(taxpayer.szSerial, SlotView(m_ident.szSerial));
  taxpayer.bLetter = m_ident.bAdditionalMf;
  SetSlot(taxpayer.szModel, SlotView(m_ident.szModel));
  char szCnpj[kMfdCnpjDigits + 1];
  CnpjDigits14(m_ident.szCnpj, sizeof m_ident.szCnpj, szCnpj);
  SetSlot(taxpayer.szCnpj, szCnpj);
  SetSlot(taxpayer.szIe, SlotView(m_ident.szIe));
  SetSlot(taxpayer.szName, SlotView(m_company.aszLine[0]));
  SetSlot(taxpayer.szAddress, szAddress);
  char szDate[kMfdDateTextSize];
  char szTime[kMfdDateTextSize];
  FormatDateCompact(m_ident.iUserDay, szDate);
  FormatTimeCompact(m_ident.iUserSeconds, szTime);
  SetSlot(taxpayer.szRegistrationDate, szDate);
  SetSlot(taxpayer.szRegistrationTime, szTime);
  char szUserNumber[16];
  if (!bGen3 && m_ident.szUserNumber[0] != 0) {
    SetSlot(szUserNumber, SlotView(m_ident.szUserNumber));
  } else {
    std::snprintf(szUserNumber, sizeof szUserNumber, "%06d",
                  bGen3 ? m_ident.iUserNumber : iCounter(eMfdCounter::kCro));
  }
  SetSlot(taxpayer.szCro, szUserNumber);
  // 18 digits; a total past them (only a saturated one) keeps its low-order digits.
  char szGrandTotal[32];
  const int n = std::snprintf(szGrandTotal, sizeof szGrandTotal, "%018lld",
                              static_cast<long long>(m_ident.llGrandTotal < 0 ? 0 : m_ident.llGrandTotal));
  if (n > kGtDigits && !m_bGtLogged) {
    m_bGtLogged = true;
    LibraryLogOddity("MFD: grande total %s tem mais de %d d\xEDgitos; gravados os \xFAltimos %d", szGrandTotal, kGtDigits,
                kGtDigits);
  }
  SetSlot(taxpayer.szGrandTotal, std::string_view(szGrandTotal + (n > kGtDigits ? n - kGtDigits : 0)));
  m_pFanOut->CtpSetTaxpayer(taxpayer);
}

void CMfdParserCore::EmitPafIdentification() {
  stPafIdentRecord ident{};
  FillEcfIdentification(ident, m_ident, m_company);
  SetSlot(ident.szUserIe, SlotView(m_ident.szIe));
  m_pFanOut->PafSetEcfIdentification(ident);
}

}  // namespace norvane
