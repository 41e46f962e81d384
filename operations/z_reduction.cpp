// The Z reduction: the drift check of the caller's date and time, the collection of the day's
// record, the optional printer reset, the clock synchronisation that fills a missing date and
// time, the reduction command, and what follows it (journal records, the record file, the
// after-reduction run, the segmented cache).
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/clock_routines.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "frame/param_validator.h"
#include "link/classic_records.h"
#include "journal/day_figures.h"
#include "link/link_api.h"
#include "operations/document_settlement.h"
#include "operations/journal_outcome.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/reduction_journal.h"
#include "operations/ticket_settlement.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "platform/env.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int32_t kSpreadStepBFromBuild = 300;
constexpr int kDriftMarginSeconds = 5;
constexpr int64_t kResetPollMs = 50000;
constexpr uint32_t kAheadPauseMs = 5000;
constexpr int64_t kClockStepSeconds = 5;
constexpr int64_t kDaylightShift = 3600;
constexpr size_t kDaySecondFlagAt = 65;  // the second of the day data's three flags
constexpr int kItemDaylightSaving = 2;

constexpr uint32_t kBitDateTime = 0x01;
constexpr uint32_t kBitDaylightOn = 0x02;
constexpr uint32_t kBitDaylightOff = 0x04;

// The trace's "%ld" values: the low 32 bits of a second count.
long Low32(int64_t llSeconds) { return static_cast<long>(static_cast<int32_t>(llSeconds)); }

void AppendTrace(std::string& sTrace, const char* szFormat, long lValue) {
  char sz[64];
  std::snprintf(sz, sizeof sz, szFormat, lValue);
  sTrace += sz;
}

// A DDMMYYYYHHMMSS text as local calendar fields; false when it is not of that form.
bool bClockFields(std::string_view clock, stLocalTime& t) {
  if (clock.size() != 14 || clock.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  t.iDay = iNumberOf(clock.substr(0, 2));
  t.iMonth = iNumberOf(clock.substr(2, 2));
  t.iYear = iNumberOf(clock.substr(4, 4));
  t.iHour = iNumberOf(clock.substr(8, 2));
  t.iMinute = iNumberOf(clock.substr(10, 2));
  t.iSecond = iNumberOf(clock.substr(12, 2));
  return t.iMonth >= 1 && t.iMonth <= 12 && t.iDay >= 1 && t.iDay <= 31;
}

template <size_t N>
void CopyAtMost(char (&szOut)[N], const char* szText) {
  szOut[0] = '\0';
  if (szText != nullptr) std::snprintf(szOut, N, "%.*s", static_cast<int>(N - 1), szText);
}

// The day totals of a reduction (iObterTotalJornada): where its cancellations, discounts and
// surcharges (ICMS, ISSQN, non-fiscal each) begin, each of 13 digits.
constexpr size_t kDayTotalsCancellationsAt = 4 + 6 + 6 + 14 + 6 * 13;
constexpr size_t kDayTotalsAmountWidth = 13;

// A fiscal coupon the journal holds open when the Z comes, and what the printer says of it
// before the reduction: open still (the reduction cannot leave it so: it cancels it, or
// refuses), with the subtotal it would cancel.
struct stTicketAtReduction {
  bool bPrinterOpen = false;
  bool bSubtotalRead = false;  // 0,00 is a subtotal: nothing sold, or every item cancelled
  int64_t llSubtotal = 0;
  stOpenCoupon coupon;
};

stTicketAtReduction TicketAtReduction(CNorvaneApp& app) {
  stTicketAtReduction t;
  if (!bJournalOn(app) || !app.pJournal->bOpenCoupon(t.coupon)) return t;
  // Each query is asked again before it gives up: one failed reply would cost the day's files.
  app.iUnreported([&] {
    char szState[kDocumentStateSize] = "";
    if (!bAnswered([&] { return app.iObterEstadoCupom(szState); }) ||
        std::strncmp(szState, "01", 2) != 0) {
      return 1;
    }
    t.bPrinterOpen = true;
    char szSubtotal[kSubtotalSize] = "";
    if (bAnswered([&] { return app.iObterSubTotal(szSubtotal); })) {
      t.bSubtotalRead = true;
      t.llSubtotal = llAmountOf(szSubtotal);
    }
    return 0;
  });
  if (!t.bPrinterOpen) {
    LibraryLogf("Jornada: cupom COO %06d aberto na jornada, e a impressora n\xE3o diz que est\xE1 "
                "aberto: a Redu\xE7\xE3o Z n\xE3o o resolve", static_cast<int>(t.coupon.iCoo));
  }
  return t;
}

// The printer made its reduction over the open ticket: it cancelled it. The journal records the
// cancellation with the subtotal read before; the day's cancellations, discounts and surcharges
// are the reduction's own, read after it, and the payments the ticket took went back to their
// forms. "" when settled, else why the day's files cannot be made.
std::string SettleTicketCancelledByReduction(CNorvaneApp& app, const stTicketAtReduction& t,
                                             const char* szReduction, stReductionData& record,
                                             stReductionJournal& journal) {
  const bool bCounters = !journal.bCountersMissing;
  const stOwedCancel cancel{.bOwed = false, .bStateRead = true, .bTicketOpen = true,
                            .bSubtotalRead = t.bSubtotalRead, .bCountersRead = bCounters,
                            .llSubtotal = t.llSubtotal,
                            .iCoo = iNumberOf(SlotText(record.aszCounters[0])) - 1,
                            .iCcf = iNumberOf(SlotText(record.aszCounters[7]))};
  RecordTicketCancelled(app, cancel);
  LibraryLogf("Jornada: cupom COO %06d aberto na Redu\xE7\xE3o Z, cancelado pela impressora; "
              "registrado cancelado", static_cast<int>(t.coupon.iCoo));
  if (!cancel.bSubtotalRead || !cancel.bCountersRead) {
    app.pJournal->iRecordLost("subtotal do cupom aberto cancelado pela Redu\xE7\xE3o Z n\xE3o lido "
                              "da impressora", kMarkCancel);
    return {};
  }
  for (const stPrinterDayFigures::stPaymentTotal& paid : t.coupon.payments) {
    for (stReductionJournal::stTotal& total : journal.payments) {
      std::string sName = total.sName;
      while (!sName.empty() && sName.back() == ' ') sName.pop_back();
      if (sName == paid.sName) total.llAmount -= paid.llAmount;
    }
  }
  char szTotals[kDayTotalsSize] = "";
  if (szReduction[0] == '\0' || app.iObterTotalJornada('T', szReduction, szTotals) != 0 ||
      std::strlen(szTotals) < kDayTotalsCancellationsAt + 9 * kDayTotalsAmountWidth) {
    return QueryFailedText(app, "Totais da Redu\xE7\xE3o Z (090D) ap\xF3s o cancelamento do "
                                "cupom aberto");
  }
  char (*const apszThrees[3])[18] = {record.aszCancellations, record.aszDiscounts,
                                     record.aszSurcharges};
  for (size_t i = 0; i < 9; ++i) {
    const std::string_view amount = Piece(szTotals, kDayTotalsCancellationsAt +
                                                        i * kDayTotalsAmountWidth,
                                          kDayTotalsAmountWidth);
    std::snprintf(apszThrees[i / 3][i % 3], sizeof record.aszCancellations[0], "%017lld",
                  static_cast<long long>(llNumberOf(amount)));
  }
  return {};
}

// A reduction whose reply failed (busy past the limit, lost, cut): the printer's reduction
// counter tells whether it reduced the day, against the one read before it. Untold, the call
// fails with the status record saying the day's files were not made; a day the printer did
// reduce is then found, set aside and told at the next document.
bool bReductionMadeUnanswered(CNorvaneApp& app, const stReductionData& record,
                              const stReductionJournal& journal) {
  char szCounters[kCountersSize] = "";
  const bool bRead =
      !journal.bCountersMissing &&
      app.iUnreported([&] { return bAnswered([&] { return app.iObterContadores(szCounters); }) ? 0 : 1; }) == 0;
  const int32_t iExpected = iNumberOf(SlotText(record.aszCounters[1]));
  if (bRead && iNumberOf(CounterText(szCounters, eCounter::kCRZ)) == iExpected) {
    LibraryLogf("Redu\xE7\xE3o Z sem resposta; feita pela impressora (CRZ %04d)",
                static_cast<int>(iExpected));
    return true;
  }
  if (bRead) {
    LibraryLogLine("Redu\xE7\xE3o Z sem resposta; n\xE3o feita pela impressora");
    return false;
  }
  const stLastStatus kept = app.LastStatus();
  app.SetStatusAll({.iParamError = kDayFilesNotMade, .iLinkResult = kept.iLinkResult,
                    .iPrinterStatus = kept.iPrinterStatus, .iFiscalStatus = kept.iFiscalStatus,
                    .iReturnCode = kept.iReturnCode});
  LibraryLogf("Redu\xE7\xE3o Z sem resposta; a impressora n\xE3o diz se foi feita (contadores "
              "n\xE3o lidos): arquivos do dia n\xE3o gerados agora e o estado registra 0x%04X",
              static_cast<unsigned>(kDayFilesNotMade));
  return false;
}

}  // namespace

void CNorvaneApp::vSyncReductionClock(char (&szDate)[9], char (&szTime)[7], std::string& sTrace) {
  if (szDate[0] != '\0' && szTime[0] != '\0') return;
  CEnv* pEnv = Env();
  const int64_t llPc = pEnv->WallClockMs() / 1000;
  AppendTrace(sTrace, "PcT %ld", Low32(llPc));
  char szClock[kDateTimeSize] = "";
  stLocalTime clock;
  if (iObterHoraRelogio(szClock) != 0 || !bClockFields(szClock, clock)) return;
  int64_t llRtc = pEnv->MakeLocalTime(clock);
  if (pEnv->LocalTime(llRtc).bDaylight) {
    llRtc -= kDaylightShift;
    sTrace += "\t\tisdst_deactivated";
  }
  AppendTrace(sTrace, "\t\tRtcT %ld", Low32(llRtc));
  int64_t llNew = llRtc + kClockStepSeconds;
  if (llRtc > llPc) {
    vWaitTicks(kAheadPauseMs);
    llNew = llRtc;
  }
  AppendTrace(sTrace, "\t\tNewRtcT %ld", Low32(llNew));
  const stLocalTime moved = pEnv->LocalTime(llNew);
  if (moved.iYear < 0 || moved.iYear > 9999) return;
  char szText[32];
  std::snprintf(szText, sizeof szText, "%02d%02d%04d", moved.iDay, moved.iMonth, moved.iYear);
  std::snprintf(szDate, sizeof szDate, "%.8s", szText);
  std::snprintf(szText, sizeof szText, "%02d%02d%02d", moved.iHour, moved.iMinute, moved.iSecond);
  std::snprintf(szTime, sizeof szTime, "%.6s", szText);
}

int CNorvaneApp::iResetPrinter() {
  stReply reply{};
  int iResult = iRunJudged(*this, 9, 1, Selector(0), reply, eResultPolicy::kFailureIsOne);
  return iResult == 0 ? 0 : 1;
}

void CNorvaneApp::RunResetSequence() {
  const int32_t iResets = stSettings_.iResetCount;
  if (iResets > 0) {
    LibraryLogLine("Desabilitando o logotipo do ECF.");
    iConfigHabilitaLogotipoEX(0);
  }
  LibraryLogLine("Enviando comando de reset da impressora.");
  iResetPrinter();
  // Until the printer answers again, never longer than the poll's limit.
  const int64_t llStart = Env()->MonotonicMs();
  char szCounters[kCountersSize] = "";
  while (iObterContadores(szCounters) != 0 && Env()->MonotonicMs() - llStart < kResetPollMs) {
  }
  LibraryLogLine("Habilitando o logotipo do ECF.");
  iConfigHabilitaLogotipoEX(iResets);
}

int CNorvaneApp::iReducaoZ(const char* szDate, const char* szTime, char cDaylight,
                           char* szNumber, std::string& sTrace) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteReducaoZ(*this, szDate, szTime, cDaylight, szNumber);
  stReductionData record{};
  CArgumentCheck check(*this);
  const bool bDatePointer = szDate != nullptr;
  const bool bTimePointer = szTime != nullptr;
  if (!check.bCheck(1, szDate, kCheckDateOrEmpty) || !check.bCheck(2, szTime, kCheckTimeOrEmpty) ||
      !check.bPresent(3, szNumber)) {
    return 1;
  }
  // What the day's last ticket still owes the journal is settled, or marked, before the day is.
  SettleTicketJournalAtReduction(*this);
  char szWorkDate[9];
  char szWorkTime[7];
  CopyAtMost(szWorkDate, szDate);
  CopyAtMost(szWorkTime, szTime);
  if (szWorkDate[0] != '\0' && szWorkTime[0] != '\0') {
    // An unreadable clock leaves the caller's date and time as given.
    char szClock[kDateTimeSize] = "";
    if (iObterHoraRelogio(szClock) == 0) {
      vCheckClockDrift(szWorkDate, sizeof szWorkDate, szWorkTime, sizeof szWorkTime, szClock,
                       kDriftMarginSeconds);
    }
  }
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;

  stReductionJournal journal;
  iCollectPreReductionData(record, journal);
  const stTicketAtReduction ticket = TicketAtReduction(*this);

  if (stSettings_.bEfetuaReset) {
    char szDay[kDayDataSize] = "";
    if (iObterDadosJornada(szDay) == 0 && std::strlen(szDay) > kDaySecondFlagAt &&
        szDay[kDaySecondFlagAt] == '0') {
      RunResetSequence();
    }
  }

  vSyncReductionClock(szWorkDate, szWorkTime, sTrace);

  uint32_t uBits = 0;
  if (bDatePointer && bTimePointer && szWorkDate[0] != '\0' && szWorkTime[0] != '\0') {
    uBits |= kBitDateTime;
  }
  int32_t iDaylight = 2;
  if (cDaylight == 'E' || cDaylight == 'e') iDaylight = 1;
  if (cDaylight == 'S' || cDaylight == 's') iDaylight = 0;
  stSettings_.iHorariodeVerao = iDaylight;
  iSaveSetting(kItemDaylightSaving);
  if (iDaylight == 1) uBits |= kBitDaylightOn;
  if (iDaylight == 0) uBits |= kBitDaylightOff;

  stTextReply reply{};
  const stTextParams params =
      SelectorAndTexts(static_cast<int32_t>(uBits), {szWorkDate, szWorkTime});
  if (iRunJudged(*this, 3, 2, params, reply, eResultPolicy::kFailureIsOne) != 0 &&
      (!bActUntold(*this) || !bReductionMadeUnanswered(*this, record, journal))) {
    return 1;
  }
  // The printer closed the day: what follows cannot undo it, and what the library could not do
  // of its own is told (status record, day log, generation log), never left unsaid.

  ArmLinkCommTimeoutOnce();
  char szCounters[kCountersSize] = "";
  const int iCountersResult = iObterContadores(szCounters);
  const stLastStatus countersStatus = LastStatus();
  // The reduction's number: the counter after it, else the one before it plus one.
  szNumber[0] = '\0';
  if (iCountersResult == 0) {
    std::snprintf(szNumber, 5, "%.4s", std::string(Piece(szCounters, 8, 4)).c_str());
    if (journal.bCountersMissing) FillCountersAfterReduction(szCounters, record, journal);
  } else if (!journal.bCountersMissing) {
    std::snprintf(szNumber, 5, "%.4s", std::string(Piece(SlotText(record.aszCounters[1]), 2, 4)).c_str());
  }
  std::string sCountersMissing;
  if (iCountersResult != 0) {
    sCountersMissing = QueryFailedText(*this, "Contadores (0907) ap\xF3s a Redu\xE7\xE3o Z");
    LibraryLogf("%s; n\xFAmero da redu\xE7\xE3o %s", sCountersMissing.c_str(),
                szNumber[0] != '\0' ? "tomado dos contadores antes dela"
                                    : "n\xE3o lido (contadores antes dela tamb\xE9m n\xE3o lidos)");
  }
  ReadClockAfterReduction(*this, journal);
  if (ticket.bPrinterOpen) {
    const std::string sWhy =
        SettleTicketCancelledByReduction(*this, ticket, szNumber, record, journal);
    if (!sWhy.empty() && journal.sFilesMissing.empty()) journal.sFilesMissing = sWhy;
  }
  // The journal hears of the reduction with its number; without one its day goes aside, as
  // one whose Z record was lost, at the next document.
  if (!journal.bCountersMissing) WriteReductionJournal(*this, journal);

  std::string sRecordMissing = journal.sRecordMissing;
  std::string sFilesMissing = journal.sFilesMissing;
  if (journal.bCountersMissing) {
    sRecordMissing = sFilesMissing =
        QueryFailedText(*this, "Contadores (0907) antes e depois da Redu\xE7\xE3o Z");
  }
  if (sFilesMissing.empty() || sRecordMissing.empty()) {
    if (iCollectPostReductionData(record, 0) != 0) {
      const std::string sWhy = QueryFailedText(*this, "Data, hora ou GT ap\xF3s a Redu\xE7\xE3o Z");
      if (sRecordMissing.empty()) sRecordMissing = sWhy;
      if (sFilesMissing.empty()) sFilesMissing = sWhy;
    }
  }
  bool bNotDone = !sCountersMissing.empty();
  if (sRecordMissing.empty() && iWriteReductionData(record) != 0) {
    sRecordMissing = "arquivo n\xE3o gravado (veja o log do dia)";
  }
  if (!sRecordMissing.empty()) {
    // Told where the day's files are told, for that day: the day's files may still be made.
    LibraryLogf("LReductionData.dat n\xE3o gravado: %s", sRecordMissing.c_str());
    if (bJournalOn(*this)) {
      pJournal->LogReductionFileNotWritten("LReductionData.dat", sRecordMissing.c_str());
    }
    bNotDone = true;
  }
  // No file is made of a day the journal does not hold as the printer does.
  bool bDisagrees = false;
  if (sFilesMissing.empty() && bJournalOn(*this)) {
    sFilesMissing = DayDisagreement(*this, record, journal);
    bDisagrees = !sFilesMissing.empty();
  }
  if (sFilesMissing.empty()) {
    if (pMemoryRuns->iGenerateFilesAfterReducaoZ(record) != 0) bNotDone = true;
  } else if (iDayFilesNotBegun(*this, sFilesMissing + "; gere-os das mem\xF3rias da impressora "
                                                      "(KORVA_Obter_Dados_MF_MFD)") != 0) {
    bNotDone = true;
  }
  // Set aside now, marked, as a failed generation's day is: nothing of the next day joins it.
  if (bDisagrees) pJournal->iRotateDay();

  if (iFirmwareBuild >= kSpreadStepBFromBuild) {
    pSpreadCache->iUpdateAfterDocumentB();
  } else if (pSpreadCache->iUpdateAfterDocument() == 0) {
    pSpreadCache->iCloseDay();
  }
  SaveReturnCode();
  iPostConnectCheck();
  RestoreReturnCode();
  // The printer made the reduction: that is the call's result. What the library could not do
  // or read of it is the status record's, beside the words of the read that failed.
  const stLastStatus kept = iCountersResult != 0 ? countersStatus : LastStatus();
  if (bNotDone) {
    SetStatusAll({.iParamError = kDayFilesNotMade, .iLinkResult = kept.iLinkResult,
                  .iPrinterStatus = kept.iPrinterStatus, .iFiscalStatus = kept.iFiscalStatus,
                  .iReturnCode = kept.iReturnCode});
    LibraryLogf("Redu\xE7\xE3o Z feita pela impressora; o que a biblioteca n\xE3o fez dela est\xE1 "
                "acima e o estado registra 0x%04X", static_cast<unsigned>(kDayFilesNotMade));
  }
  return 0;
}

}  // namespace norvane
