// The fiscal-memory reading in the text mirror: header with its counters, restarts (interventions
// in layout C), detail-tape prints, users, the daily reductions with their month and period
// totals, and the general data, in the order the readers hand them over. Each renderer is named
// for its layout and keeps that layout; the B renderers print layout A's lines, except for the
// marks that layout B adds to the reduction line and to the software versions and for where its
// list of detail-tape memory serials stops.
#pragma once

#include <cstdint>

#include "mirror/mirror_layout.h"
#include "mirror/mirror_lmf_records.h"
#include "mirror/mirror_writer.h"

namespace norvane {

// A counter line of the reading's header: the label left-aligned and cut to its columns, then
// the counter in a fixed number of digits.
struct stLmfCounterLine {
  const char* szLabel;
  int iLabelColumns;
  int iDigits;
};

// What the reading's sections print differently in the three layouts, where the sections share
// their structure. Interventions, the layout C reduction line and the layout C general data have
// code of their own.
struct stLmfLayout {
  char cTitleFill;                      // fill of the centred titles of most sections
  const stLmfCounterLine* pCounterLines;
  int iCounterLines;
  int iDetailTapeCooDigits;             // COOi and COOf of a detail-tape print
  bool bDetailTapeCnpj;                 // the "CNPJ" heading and each print's CNPJ line
  const char* szReductionsTitle;
  bool bReductionsUserLine;             // the heading names the user
  const char* const* ppszReductionsHeading;
  int iReductionsHeadingLines;
  int iTotalizerLimit;                  // an item that would pass this column starts a new line
  const char* szPeriodTitle;
  bool bReductionMark;                  // the reduction line prints the mark after the time
  bool bSbMark;                         // general data: mark after a software version's time
  bool bSerialsStopAtShort;             // general data: serials stop at one under two characters
};

extern const stLmfLayout kLmfLayoutA;
extern const stLmfLayout kLmfLayoutB;
extern const stLmfLayout kLmfLayoutC;

// --- Header, restarts, detail tapes, users ---

// Range kind 0: start and end are day numbers; 1: CRZ; any other kind prints a blank line.
void RenderLmfHeader(CMirrorWriter& mirror, int32_t iRangeStart, int32_t iRangeEnd, int32_t iGnf,
                     int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iSimplified,
                     int32_t iRangeKind);
void RenderLmfHeaderC(CMirrorWriter& mirror, int32_t iRangeStart, int32_t iRangeEnd,
                      int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd,
                      int32_t iCancelledCoupons, int32_t iSbAttempts, int32_t iSimplified,
                      int32_t iRangeKind);

void RenderLmfRestartsA(CMirrorWriter& mirror, const stLmfRestarts* pRestarts);
void RenderLmfRestartsB(CMirrorWriter& mirror, const stLmfRestarts* pRestarts);
void RenderLmfRestartsC(CMirrorWriter& mirror, const stLmfRestartsC* pRestarts);

void RenderLmfDetailTapesA(CMirrorWriter& mirror, const stLmfDetailTapes* pTapes);
void RenderLmfDetailTapesB(CMirrorWriter& mirror, const stLmfDetailTapes* pTapes);
void RenderLmfDetailTapesC(CMirrorWriter& mirror, const stLmfDetailTapes* pTapes);

void RenderLmfUsersA(CMirrorWriter& mirror, const stLmfUser (*pUsers)[kLmfUsers]);
void RenderLmfUsersB(CMirrorWriter& mirror, const stLmfUser (*pUsers)[kLmfUsers]);
void RenderLmfUsersC(CMirrorWriter& mirror, const stLmfUser (*pUsers)[kLmfUsers]);

// --- Reductions, totals, general data ---

// iContinued 0 for the reading's first heading (it carries the section title), nonzero after.
void RenderLmfReductionsHeader(CMirrorWriter& mirror, int32_t iUser, int32_t iContinued);
void RenderLmfReductionsHeaderC(CMirrorWriter& mirror, int32_t iUser, int32_t iContinued);

void RenderLmfReductionA(CMirrorWriter& mirror, const stLmfReduction* pReduction);
void RenderLmfReductionB(CMirrorWriter& mirror, const stLmfReduction* pReduction);
void RenderLmfReductionC(CMirrorWriter& mirror, const stLmfReductionC* pReduction);

// The month and period totals order their tax slots in the record they are given: the caller
// sees the new order after the call.
void RenderLmfMonthTotalA(CMirrorWriter& mirror, stLmfMonthTotal* pTotal);
void RenderLmfMonthTotalB(CMirrorWriter& mirror, stLmfMonthTotal* pTotal);
void RenderLmfMonthTotalC(CMirrorWriter& mirror, stLmfMonthTotalC* pTotal);

void RenderLmfPeriodTotalA(CMirrorWriter& mirror, stLmfPeriodTotal* pTotal);
void RenderLmfPeriodTotalB(CMirrorWriter& mirror, stLmfPeriodTotal* pTotal);
void RenderLmfPeriodTotalC(CMirrorWriter& mirror, stLmfPeriodTotalC* pTotal);

void RenderLmfGeneralDataA(CMirrorWriter& mirror, const stLmfGeneralData* pData);
void RenderLmfGeneralDataB(CMirrorWriter& mirror, const stLmfGeneralData* pData);
void RenderLmfGeneralDataC(CMirrorWriter& mirror, const stLmfGeneralData* pData);

}  // namespace norvane
