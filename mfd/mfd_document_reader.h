// What the Relatório Gerencial, the credit or debit voucher and the cancellation documents share:
// the document head and end stamps of both generations, the printed text-line records and the
// Ato COTEPE and PAF-ECF lines of a document.
#pragma once

#include <cstdint>

#include "mfd/mfd_parser.h"

namespace norvane {

// A date (day number) and a time (seconds past midnight).
struct stMfdStamp {
  int32_t iDay = 0;
  int32_t iSeconds = 0;
};

class CMfdDocumentReader {
 public:
  CMfdDocumentReader(CMfdParserCore& parser, CMfdCursor& cursor, int iTemplate)
      : m_p(parser), m_c(cursor), m_iTemplate(iTemplate), m_bGen3(parser.m_generation.data.bGeneration3) {}

 protected:
  static constexpr int kExplicitDateOffset = 20;  // templates 21 to 30 carry the start date
  static constexpr int32_t kHalfDay = 43200;
  static constexpr uint8_t kAfternoonBit = 0x80;
  static constexpr int kOperatorTemplate = 1883;
  static constexpr int kConsumerTemplate = 1857;
  static constexpr int kFirstEvent = 1902;
  static constexpr int kLastEvent = 1904;
  static constexpr int kLastTextLine = 2145;
  int iFirstTextLine() const { return m_bGen3 ? 1993 : 1992; }
  bool bTextLine(int iTemplate) const { return iTemplate >= iFirstTextLine() && iTemplate <= kLastTextLine; }
  static bool bEvent(int iTemplate) { return iTemplate >= kFirstEvent && iTemplate <= kLastEvent; }

  // The head after the opening template; returns the flag byte.
  uint8_t ReadHead(stMfdStamp& head);
  // The flag byte, date and time after an end template already read; iEnd is that template and
  // iEndWithDate the one that carries an explicit date in the default generation, whose flag
  // byte is normalised. Returns the flag byte.
  uint8_t ReadEnd(int iEnd, int iEndWithDate, stMfdStamp& end);
  // The next template, put back unless it is iTemplate; true when it was taken.
  bool bTake(int iTemplate);
  // The operator text after a 1883 (at most 21 characters kept).
  void ReadOperator();
  // The four consumer lines after a 1857 (and generation 3's position mark).
  void ReadConsumer();
  void ClearConsumer();

  // One printed line to the mirror and XML outputs.
  void SendText(int iKind, const char* szText, int32_t iCentred = 0);
  // The Ato COTEPE and PAF-ECF lines of the document ended at end, with the counters given.
  void SendOtherDocument(const char* szType, const stMfdStamp& end, int32_t iGnf, int32_t iGrg, int32_t iCdc);

  // The report of an unreadable template at window position llAt, in the run's "dump_mfd.txt".
  void WriteDumpReport(int64_t llAt, int iTemplate) {
    m_p.m_pReport->WriteDumpReport(m_c, llAt, static_cast<uint16_t>(iTemplate));
  }
  stMfdCoupon& Coupon() { return m_p.m_coupon; }
  // The record read is none a printer closes so: where it stands last, the data were cut.
  void MarkEndUnsound() { m_p.m_bLastEndSound = false; }
  // Saturating additions to an amount and to a day total (one the generation keeps).
  void AddTo(int64_t& llTo, __int128 llValue) { m_p.Add(llTo, llValue); }
  void AddDay(eMfdDayTotal eTotal, __int128 llValue) {
    m_p.SetDayTotal(eTotal, m_p.llSaturated(m_p.llDayTotal(eTotal) + llValue));
  }
  IMfdFanOut& Fan() { return *m_p.m_pFanOut; }
  int32_t iCounter(eMfdCounter eCounter) const { return m_p.iCounter(eCounter); }

  CMfdParserCore& m_p;
  CMfdCursor& m_c;
  const int m_iTemplate;
  const bool m_bGen3;
};

}  // namespace norvane
