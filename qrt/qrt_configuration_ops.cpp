// The configuration of a printer driven with the QRT/ECF set: application message, daylight
// saving, tax rates, the FIN switches, payment forms, totalisers, managerial reports, the tax
// authority's key, the transmission address, shop and ECF numbers, user data, documents, tax
// identifiers, currency, clock, consumer footer, operator, GT coding, the logo and its switch.
// Names and texts the printer prints go in its code page, each within its fixed field.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/norvane_app.h"
#include "frame/text_routines.h"
#include "operations/configuration_support.h"
#include "operations/operation_support.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_operation_pattern.h"

namespace norvane {

namespace {

// The number that iExecuteQrt's switch maps to iQrtExecConfig; the code within the group comes
// from the enum below.
constexpr int32_t kGroupConfig = 5;
// Codes within group 5. The enum is unnamed with int32_t beneath, so its values pass straight in
// as iCode. The numbering is not continuous: it goes from 21 to 25.
enum : int32_t {
  kConfig38 = 1,
  kAppMessage = 2,
  kDaylightSaving = 3,
  kTaxRate = 4,
  kEnableFin = 5,
  kDisableFin = 6,
  kPaymentForm = 7,
  kNonFiscalTotaliser = 8,
  kManagerialReport = 9,
  kAuthorityKey = 10,
  kTransmissionAddress = 11,
  kShop = 12,
  kEcfNumber = 13,
  kUserData = 14,
  kAuthorisedDocuments = 15,
  kTaxIdentifiers = 16,
  kCurrencySymbol = 17,
  kClock = 18,
  kConsumerFooter = 19,
  kOperator = 20,
  kGtCoding = 21,
  kLogo = 25,
  kLogoSwitch = 26,
};

constexpr uint32_t kMaxSwitch = 1;
constexpr uint32_t kMaxFin = 3;
constexpr uint32_t kFirstFinSentAsDigit = 2;
constexpr uint32_t kMaxTaxIndex = 30;
// Four digits at most, to match the "%04u" that writes the rate: 10000 would take a fifth
// character.
constexpr uint32_t kMaxRate = 9999;
constexpr uint32_t kMaxPaymentForm = 20;
// Shared by the non-fiscal totalisers and the managerial reports, so changing it moves both
// limits.
constexpr uint32_t kMaxTableIndex = 30;
// Signed, unlike the limits above, because it is compared with int32_t logo numbers that may be
// negative.
constexpr int32_t kMaxLogo = 99;

// The converted fields, terminator included.
constexpr size_t kMessageField = 85;
// Shared by payment forms, totalisers and managerial reports: 15 characters and the terminator.
constexpr size_t kNameField = 16;
constexpr size_t kUserShortField = 41;
constexpr size_t kUserLongField = 121;
// The 20 usable characters are counted on the id as the caller gives it, before its punctuation is
// removed.
constexpr size_t kConsumerIdField = 21;
constexpr size_t kConsumerNameField = 31;
constexpr size_t kConsumerAddressField = 80;
constexpr size_t kOperatorField = 21;

// The logo switch's bytes, each two digits read as one hexadecimal pair.
constexpr char kLogoSwitchOff[] = "00";
constexpr char kLogoSwitchOn[] = "01";
// Two digits and the terminator. A number of three digits would be cut by snprintf, 100 becoming
// "10", so both logo operations check kMaxLogo before they format.
constexpr size_t kPairSize = 3;

// A text in the printer's page within its field: the caller's checks keep it to the field.
template <size_t N>
struct stPrinterText {
  char sz[N] = {};
  // N is the whole buffer, terminator included, while callers check the text against N - 1.
  // Callers declare this object before their CRequestFields: locals are destroyed in reverse
  // order, so the converted text outlasts the request built from it.
  stPrinterText(CNorvaneApp& app, const char* szText) { CopyToPrinterPage(app, szText, sz, N); }
};

// For operations whose answer carries nothing the caller wants: the head is received in a zeroed
// local and dropped, and only the integer result goes back.
int iRunHeadOnly(CNorvaneApp& app, int32_t iCode, const qrt::CRequestFields& fields) {
  stQrtHead head{};
  return qrt::iRunOperation(app, kGroupConfig, iCode, fields, head);
}

// The operations whose result is the link result itself when the link failed.
int iRunLinkJudged(CNorvaneApp& app, int32_t iCode, const qrt::CRequestFields& fields) {
  // The operation runs first, as the argument of the call, so iWithLinkResult judges the link
  // after the request has been made.
  return qrt::iWithLinkResult(app, iRunHeadOnly(app, iCode, fields));
}

// The six FIN switches: each up to 3; 2 and 3 go as their digit, 0 and 1 as empty fields.
int iRunFin(CNorvaneApp& app, int32_t iCode, const uint32_t (&auValue)[6]) {
  // All six are checked before a field is built, so one value out of range returns 1 with nothing
  // sent.
  for (uint32_t uValue : auValue) {
    if (!qrt::bWithin(uValue, kMaxFin)) return 1;
  }
  qrt::CRequestFields fields;
  // An empty field still holds its place, which keeps each switch in its position: 0, 1, 2, 3, 0,
  // 1 goes as empty, empty, 2, 3, empty, empty. On the wire 0 and 1 are therefore the same.
  for (uint32_t uValue : auValue) {
    if (uValue >= kFirstFinSentAsDigit) {
      fields.Number(uValue);
    } else {
      fields.Text("");
    }
  }
  return iRunHeadOnly(app, iCode, fields);
}

// A text sent as given: required, reported under iArgNumber.
int iRunOneText(CNorvaneApp& app, int32_t iCode, int iArgNumber, const char* szText,
                bool bLinkResult) {
  qrt::COperationChecks check(app);
  if (!check.bPresent(iArgNumber, szText)) return 1;
  qrt::CRequestFields fields;
  fields.Text(szText);
  // bLinkResult picks which result the caller sees when the link failed; the request itself is the
  // same either way. The transmission address and the shop pass false, the other callers true.
  return bLinkResult ? iRunLinkJudged(app, iCode, fields) : iRunHeadOnly(app, iCode, fields);
}

}  // namespace

int CNorvaneApp::iQrtConfig38() {
  qrt::CRequestFields fields;
  return iRunLinkJudged(*this, kConfig38, fields);
}

int CNorvaneApp::iQrtConfigMensagemAplicacao(const char* szMessage) {
  qrt::COperationChecks check(*this);
  // Presence is tested before length, and the || stops at the first failure, so bFits runs only on
  // a text that passed bPresent. The limit is 84 characters, one less than the field.
  if (!check.bPresent(2, szMessage) || !check.bFits(2, szMessage, kMessageField - 1)) return 1;
  stPrinterText<kMessageField> message(*this, szMessage);
  qrt::CRequestFields fields;
  fields.Text(message.sz);
  return iRunHeadOnly(*this, kAppMessage, fields);
}

int CNorvaneApp::iQrtConfigHorarioVerao(uint32_t uSwitch) {
  if (!qrt::bWithin(uSwitch, kMaxSwitch)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uSwitch);
  return iRunHeadOnly(*this, kDaylightSaving, fields);
}

int CNorvaneApp::iQrtConfigAliquota(uint32_t uIndex, const char* szKind, uint32_t uRate) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(2, szKind)) return 1;
  if (!qrt::bWithin(uIndex, kMaxTaxIndex) || !qrt::bWithin(uRate, kMaxRate)) return 1;
  char szRate[8];
  // The rate goes as text padded with zeros to four digits, 5 as "0005" and 1800 as "1800", where
  // Number is used for the index. The range check above keeps it within szRate.
  std::snprintf(szRate, sizeof szRate, "%04u", uRate);
  qrt::CRequestFields fields;
  fields.Number(uIndex).Text(szKind).Text(szRate);
  return iRunHeadOnly(*this, kTaxRate, fields);
}

int CNorvaneApp::iQrtConfigHabilitarFIN(uint32_t u1, uint32_t u2, uint32_t u3, uint32_t u4,
                                        uint32_t u5, uint32_t u6) {
  // The braces build the six-element array iRunFin takes. A shorter list would still compile and
  // fill the rest with 0, which goes out as empty fields, so keep all six values here.
  return iRunFin(*this, kEnableFin, {u1, u2, u3, u4, u5, u6});
}

int CNorvaneApp::iQrtConfigDesabilitarFIN(uint32_t u1, uint32_t u2, uint32_t u3, uint32_t u4,
                                          uint32_t u5, uint32_t u6) {
  return iRunFin(*this, kDisableFin, {u1, u2, u3, u4, u5, u6});
}

int CNorvaneApp::iQrtConfigFormaPagamento(uint32_t uIndex, const char* szName,
                                          uint32_t uSwitch) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(2, szName) || !check.bFits(2, szName, kNameField - 1)) return 1;
  if (!qrt::bWithin(uIndex, kMaxPaymentForm) || !qrt::bWithin(uSwitch, kMaxSwitch)) return 1;
  stPrinterText<kNameField> name(*this, szName);
  qrt::CRequestFields fields;
  // The fields follow the order of the parameters; only the name goes through the printer's page.
  fields.Number(uIndex).Text(name.sz).Number(uSwitch);
  return iRunHeadOnly(*this, kPaymentForm, fields);
}

int CNorvaneApp::iQrtConfigTotalizadorNaoFiscal(uint32_t uIndex, const char* szName,
                                                const char* szKind) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(2, szName) || !check.bPresent(3, szKind) ||
      !check.bFits(2, szName, kNameField - 1)) {
    return 1;
  }
  if (!qrt::bWithin(uIndex, kMaxTableIndex)) return 1;
  stPrinterText<kNameField> name(*this, szName);
  qrt::CRequestFields fields;
  // The kind goes as given, with no conversion and no length limit here; only the name is
  // converted.
  fields.Number(uIndex).Text(name.sz).Text(szKind);
  return iRunHeadOnly(*this, kNonFiscalTotaliser, fields);
}

int CNorvaneApp::iQrtConfigRelatorioGerencial(uint32_t uIndex, const char* szName) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(2, szName) || !check.bFits(2, szName, kNameField - 1)) return 1;
  if (!qrt::bWithin(uIndex, kMaxTableIndex)) return 1;
  stPrinterText<kNameField> name(*this, szName);
  qrt::CRequestFields fields;
  fields.Number(uIndex).Text(name.sz);
  return iRunHeadOnly(*this, kManagerialReport, fields);
}

int CNorvaneApp::iQrtConfigChavePublicaFisco(const char* szFirst, const char* szSecond) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szFirst) || !check.bPresent(2, szSecond)) return 1;
  qrt::CRequestFields fields;
  fields.Text(szFirst).Text(szSecond);
  return iRunHeadOnly(*this, kAuthorityKey, fields);
}

int CNorvaneApp::iQrtConfigEnderecoTransmissaoEletronica(const char* szAddress) {
  return iRunOneText(*this, kTransmissionAddress, 1, szAddress, false);
}

int CNorvaneApp::iQrtConfigLoja(const char* szShop) {
  return iRunOneText(*this, kShop, 1, szShop, false);
}

int CNorvaneApp::iQrtConfigNumeroECF(const char* szNumber) {
  return iRunOneText(*this, kEcfNumber, 1, szNumber, true);
}

int CNorvaneApp::iQrtConfigInformacoesUsuario(const char* szFirst, const char* szSecond,
                                              const char* szThird) {
  qrt::COperationChecks check(*this);
  // All three texts are tested for presence before any is measured, so a missing third text is
  // reported ahead of a first one that is too long.
  if (!check.bPresent(1, szFirst) || !check.bPresent(2, szSecond) ||
      !check.bPresent(3, szThird) || !check.bFits(1, szFirst, kUserShortField - 1) ||
      !check.bFits(2, szSecond, kUserShortField - 1) ||
      !check.bFits(3, szThird, kUserLongField - 1)) {
    return 1;
  }
  stPrinterText<kUserShortField> first(*this, szFirst);
  stPrinterText<kUserShortField> second(*this, szSecond);
  stPrinterText<kUserLongField> third(*this, szThird);
  qrt::CRequestFields fields;
  fields.Text(first.sz).Text(second.sz).Text(third.sz);
  return iRunLinkJudged(*this, kUserData, fields);
}

int CNorvaneApp::iQrtConfigQuantidadeDocumentosAutorizados(const char* szText) {
  return iRunOneText(*this, kAuthorisedDocuments, 1, szText, true);
}

int CNorvaneApp::iQrtConfigCNPJIEIM(const char* szCnpj, const char* szIe, const char* szIm,
                                    const char* szArg4, const char* szArg5, uint32_t uSwitch,
                                    const char* szArg7) {
  qrt::COperationChecks check(*this);
  // The numbers are the parameters' positions. They skip 6 because that argument is the numeric
  // switch, which cannot be missing and is checked by range below.
  if (!check.bPresent(1, szCnpj) || !check.bPresent(2, szIe) || !check.bPresent(3, szIm) ||
      !check.bPresent(4, szArg4) || !check.bPresent(5, szArg5) || !check.bPresent(7, szArg7)) {
    return 1;
  }
  if (!qrt::bWithin(uSwitch, kMaxSwitch)) return 1;
  qrt::CRequestFields fields;
  fields.Text(szCnpj).Text(szIe).Text(szIm).Text(szArg4).Text(szArg5).Number(uSwitch);
  fields.Text(szArg7);
  return iRunLinkJudged(*this, kTaxIdentifiers, fields);
}

int CNorvaneApp::iQrtConfigSimboloMoeda(const char* szSymbol) {
  return iRunOneText(*this, kCurrencySymbol, 1, szSymbol, true);
}

int CNorvaneApp::iQrtConfigRelogio(const char* szDate, const char* szTime, const char* szArg3) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szDate) || !check.bPresent(2, szTime) || !check.bPresent(3, szArg3)) {
    return 1;
  }
  qrt::CRequestFields fields;
  // Date, time and third text go exactly as given: this method tests only that they are present.
  fields.Text(szDate).Text(szTime).Text(szArg3);
  return iRunLinkJudged(*this, kClock, fields);
}

int CNorvaneApp::iQrtConfigDadosConsumidorRodape(const char* szConsumerId, const char* szName,
                                                 const char* szAddress) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szConsumerId) || !check.bPresent(2, szName) ||
      !check.bPresent(3, szAddress) || !check.bFits(1, szConsumerId, kConsumerIdField - 1) ||
      !check.bFits(2, szName, kConsumerNameField - 1) ||
      !check.bFits(3, szAddress, kConsumerAddressField - 1)) {
    return 1;
  }
  // The id goes as its digits alone, in no code page: it is no printed text.
  char szId[kConsumerIdField] = {};
  vCopyIfDest(szConsumerId, szId, sizeof szId);
  // After the copy "12.345/6-7" becomes "1234567". The removal works on the local copy, so the
  // caller's text is left alone. The length passed is 20, the field without its terminator.
  for (char cPunctuation : {'.', '-', '/'}) {
    vRemoveChar(szId, cPunctuation, static_cast<int>(sizeof szId - 1));
  }
  stPrinterText<kConsumerNameField> name(*this, szName);
  stPrinterText<kConsumerAddressField> address(*this, szAddress);
  qrt::CRequestFields fields;
  fields.Text(szId).Text(name.sz).Text(address.sz);
  return iRunLinkJudged(*this, kConsumerFooter, fields);
}

int CNorvaneApp::iQrtConfigOperador(const char* szOperator) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szOperator) || !check.bFits(1, szOperator, kOperatorField - 1)) {
    return 1;
  }
  stPrinterText<kOperatorField> name(*this, szOperator);
  qrt::CRequestFields fields;
  fields.Text(name.sz);
  return iRunLinkJudged(*this, kOperator, fields);
}

int CNorvaneApp::iQrtConfigCodificacaoGT(const char* szCoding) {
  return iRunOneText(*this, kGtCoding, 1, szCoding, true);
}

int CNorvaneApp::iQrtConfigLogotipo(const char* szLogo, int32_t iLength, const char* szNumber) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szLogo) || !check.bPresent(3, szNumber)) return 1;
  // The number travels as "%02d" read as one hexadecimal pair: from 100 on it would name
  // another logo.
  const int32_t iNumber = iNumberOf(szNumber);
  // The two-digit form below relies on this range: a negative number would put a sign in the pair.
  if (iNumber < 0 || iNumber > kMaxLogo) return iRefuseArgument(*this, 3);
  // A count the logo text cannot fill, or digits that are no bytes, would leave the logo out
  // of a command that still goes out.
  if (iLength < 0 || iLength % 2 != 0 ||
      strnlen(szLogo, static_cast<size_t>(iLength)) < static_cast<size_t>(iLength)) {
    return iRefuseArgument(*this, 2);
  }
  // Done after the length check, so the iLength characters examined are known to be there.
  if (!bHexPairs(szLogo, static_cast<size_t>(iLength))) return iRefuseArgument(*this, 1);
  char szPair[kPairSize];
  std::snprintf(szPair, sizeof szPair, "%02d", iNumber);
  qrt::CRequestFields fields;
  // iLength counts characters, two for each byte of the logo: 6 sends three bytes' worth. A longer
  // text is accepted, but only its first iLength characters were checked and are passed with that
  // length.
  fields.Sized(szLogo, iLength).Text(szPair);
  return iRunHeadOnly(*this, kLogo, fields);
}

int CNorvaneApp::iQrtHabilitaLogotipo(int32_t iLogo) {
  // Only the upper bound is refused; zero and negative numbers are valid and mean switching off.
  if (iLogo > kMaxLogo) return iRefuseArgument(*this, 1);
  // A non-zero result goes back unchanged and the switch command is not sent.
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  char szLogo[kPairSize];
  // Below 1 the number field still needs a valid pair, so it becomes 01: 0 or -5 sends "00" and
  // "01", while 7 sends "01" and "07".
  std::snprintf(szLogo, sizeof szLogo, "%02d", iLogo < 1 ? 1 : iLogo);
  qrt::CRequestFields fields;
  fields.Text(iLogo < 1 ? kLogoSwitchOff : kLogoSwitchOn).Text(szLogo);
  return iRunHeadOnly(*this, kLogoSwitch, fields);
}

}  // namespace norvane
