// The day opening (template 8): the first document of a fiscal day. The day's records are
// written from here on, the day's accumulators start again, and the Sintegra company records go
// out once a run.
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"

namespace norvane {

namespace {

constexpr uint8_t kFlagCupomFiscal = 0x04;

}  // namespace

int CMfdParser4::iParseAberturaDia(CMfdCursor& cursor, int iTemplate) {
  m_pFanOut->ResumeOutput();
  ClearCustomer();
  m_bMfdNearFull = false;
  ClearDayAccumulators();
  m_counters.ai[kTotalsCdcBC] = 0;
  m_counters.ai[kTotalsCfcBC] = 0;
  const uint8_t bFlags = cursor.bReadByte();
  m_bInDayOpening = true;
  // The document that opens the day is a coupon or a voucher, read by its own layout up to its
  // own end: one that fails (cut, or left open where the dump ends) fails the day opening as it
  // would fail standing alone, never a closing or an amount taken from the fill behind it.
  const int iHeld = (bFlags & kFlagCupomFiscal) != 0 ? iParseCupomFiscal(cursor, iTemplate)
                                                     : iParseComprovanteNaoFiscal(cursor, iTemplate);
  m_counters.ai[kTotalsNextCooBC] = iCoo();
  // The Ato COTEPE file's period (E01) is the movement dates of the days it holds; without this a
  // run that reads no fiscal memory would date it with the caller's range texts.
  char szMovement[kMfdDateTextSize];
  FormatDateCompact(m_iMovementDate, szMovement);
  m_pFanOut->CtpTrackPeriod(m_iMovementDate, szMovement, m_counters.ai[kTotalsCrzBC]);
  if (!m_bSintegraCompanySent) {
    m_pFanOut->SinSetCompany(m_ident.szEcfSerial, m_owner.szEcfNumber, m_user.szUserCnpj, m_user.szUserIe);
    m_pFanOut->Sin10();
    m_pFanOut->Sin11();
    m_bSintegraCompanySent = true;
  }
  return iHeld;
}

}  // namespace norvane
