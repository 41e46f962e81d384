// The body of an X reading (and of the other reading-type reports: intervention entry and exit,
// day opening) and of a Z reduction in the text mirror, between the document's header and footer,
// printed from the report totals record as the printer printed it.
#pragma once

#include <cstdint>
#include <string>

#include "mirror/mirror_layout.h"
#include "mirror/mirror_writer.h"
#include "writers/report_totals.h"

namespace norvane {

// One counter line of the report body.
struct stMirrorReportCounter {
  const char* szLabel;
  int iSlot;           // slot of the record's aiCounters
  int iDigits;
  int64_t llModulus;
};

// What the report bodies of the three layouts print differently beyond the base descriptor
// (labels of the payment heading and the mask widths are read from stMirrorLayout).
struct stMirrorReportLayout {
  char cTitleFill;                         // titles stand between blanks or between dashes
  const stMirrorReportCounter* pCounters;  // in printed order
  int iCounters;
  // "Total de ISSQN" and "ACRESCIMO ISSQN" are printed also without a municipal registration.
  bool bIssqnTotalsAlways;
};

extern const stMirrorReportLayout kMirrorReportLayoutA;
extern const stMirrorReportLayout kMirrorReportLayoutB;
extern const stMirrorReportLayout kMirrorReportLayoutC;

// The report descriptor of a base layout, by its letter (layout A for an unknown letter).
const stMirrorReportLayout& MirrorReportLayout(const stMirrorLayout& layout);

// The mask of a value in a reduction without movement: width - 3 asterisks, a comma and two
// asterisks (width 3 to 31).
std::string FormatMaskedAmount(int iWidth);

// A reading-type report: the body with the reduction flag 0.
void RenderReadingA(CMirrorWriter& mirror, const stReportTotals& totals);
void RenderReadingB(CMirrorWriter& mirror, const stReportTotals3& totals);
void RenderReadingC(CMirrorWriter& mirror, const stReportTotals4& totals);

// A Z reduction: the movement line, then the body with the reduction flag 1.
void RenderReductionA(CMirrorWriter& mirror, const stReportTotals& totals);
void RenderReductionB(CMirrorWriter& mirror, const stReportTotals3& totals);
void RenderReductionC(CMirrorWriter& mirror, const stReportTotals4& totals);

// The body; a reduction (iReduction not 0) whose gross sales are 0 is one without movement and
// prints its values masked.
void RenderReportBodyA(CMirrorWriter& mirror, const stReportTotals& totals, int iReduction);
void RenderReportBodyB(CMirrorWriter& mirror, const stReportTotals3& totals, int iReduction);
void RenderReportBodyC(CMirrorWriter& mirror, const stReportTotals4& totals, int iReduction);

}  // namespace norvane
