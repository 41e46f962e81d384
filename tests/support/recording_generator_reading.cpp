// The recording generator's fiscal-memory reading sections: each is recorded by the readers'
// recording fan-out, so its line reads as the readers' own, then passed on.
#include "support/recording_generator.h"

namespace norvane::test {

namespace {
using LmfUsers = stLmfUser[kLmfUsers];
}  // namespace

// Recording comes first and is unconditional. Only when m_bPassOn is set do the same eight
// arguments also go to the base generator, so with the flag clear the recorded call is the whole
// effect.
void CRecordingGenerator::MirrorLmfHeader(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iSimplified) {
  m_reading.MirrorLmfHeader(iBit, iIgnored1, iIgnored2, iGnf, iCrz, iCro, iCfd, iSimplified);
  // The class qualifier is what reaches the base implementation. An unqualified call would find
  // this same method again and keep recursing while the flag is set.
  if (m_bPassOn) CFiscalFileGenerator::MirrorLmfHeader(iBit, iIgnored1, iIgnored2, iGnf, iCrz, iCro, iCfd, iSimplified);
}

// The arguments match those of the mirror header exactly, so the method name alone tells the two
// headers apart in both calls.
void CRecordingGenerator::XmlLmfHeader(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iSimplified) {
  m_reading.XmlLmfHeader(iBit, iIgnored1, iIgnored2, iGnf, iCrz, iCro, iCfd, iSimplified);
  if (m_bPassOn) CFiscalFileGenerator::XmlLmfHeader(iBit, iIgnored1, iIgnored2, iGnf, iCrz, iCro, iCfd, iSimplified);
}

void CRecordingGenerator::MirrorLmfHeaderC(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iCancelledCoupons, int32_t iSbAttempts, int32_t iSimplified) {
  // iCancelledCoupons and iSbAttempts sit between iCfd and iSimplified. All ten arguments are
  // int32_t, so a swapped pair would still compile, here or in the call below.
  m_reading.MirrorLmfHeaderC(iBit, iIgnored1, iIgnored2, iGnf, iCrz, iCro, iCfd, iCancelledCoupons, iSbAttempts, iSimplified);
  if (m_bPassOn) CFiscalFileGenerator::MirrorLmfHeaderC(iBit, iIgnored1, iIgnored2, iGnf, iCrz, iCro, iCfd, iCancelledCoupons, iSbAttempts, iSimplified);
}

// Unlike the headers above, this one carries no bit, only the user and the continuation value.
void CRecordingGenerator::MirrorLmfReductionsHeader(int32_t iUser, int32_t iContinued) {
  m_reading.MirrorLmfReductionsHeader(iUser, iContinued);
  if (m_bPassOn) CFiscalFileGenerator::MirrorLmfReductionsHeader(iUser, iContinued);
}

void CRecordingGenerator::XmlLmfReductionsHeader(int32_t iUser, int32_t iContinued) {
  m_reading.XmlLmfReductionsHeader(iUser, iContinued);
  if (m_bPassOn) CFiscalFileGenerator::XmlLmfReductionsHeader(iUser, iContinued);
}

// A section with the bit first, and a dated one with day, number and bit first.
#define NORVANE_SECTION(NAME, TYPE)                                  \
  void CRecordingGenerator::NAME(int32_t iBit, TYPE section) {       \
    m_reading.NAME(iBit, section);                                   \
    if (m_bPassOn) CFiscalFileGenerator::NAME(iBit, section);        \
  }
// Each use expands to a complete method definition, so no semicolon follows it. NAME serves as the
// method defined, the call on m_reading and the base call.
#define NORVANE_DATED_SECTION(NAME, TYPE)                                                        \
  void CRecordingGenerator::NAME(int32_t iDay, int32_t iNumber, int32_t iBit, TYPE section) {    \
    m_reading.NAME(iDay, iNumber, iBit, section);                                                \
    if (m_bPassOn) CFiscalFileGenerator::NAME(iDay, iNumber, iBit, section);                     \
  }

// The parameter type picks the overload, so a plain and a C structure can share one name. The
// mirror period and month totals arrive by non-const reference, which lets the base generator
// change them; recording first keeps the line to the values as they were passed in. The users
// array needs its alias because an array reference cannot otherwise be written as a type followed
// by a parameter name.
NORVANE_SECTION(MirrorLmfRestarts, const stLmfRestarts&)
NORVANE_SECTION(MirrorLmfRestarts, const stLmfRestartsC&)
NORVANE_SECTION(MirrorLmfDetailTapes, const stLmfDetailTapes&)
NORVANE_SECTION(MirrorLmfUsers, const LmfUsers&)
NORVANE_SECTION(MirrorLmfPeriodTotal, stLmfPeriodTotal&)
NORVANE_SECTION(MirrorLmfPeriodTotal, stLmfPeriodTotalC&)
NORVANE_SECTION(MirrorLmfGeneralData, const stLmfGeneralData&)
NORVANE_SECTION(XmlLmfRestarts, const stLmfRestarts&)
NORVANE_SECTION(XmlLmfRestarts, const stLmfRestartsC&)
NORVANE_SECTION(XmlLmfDetailTapes, const stLmfDetailTapes&)
NORVANE_SECTION(XmlLmfUsers, const LmfUsers&)
NORVANE_SECTION(XmlLmfPeriodTotal, const stLmfPeriodTotal&)
NORVANE_SECTION(XmlLmfPeriodTotal, const stLmfPeriodTotalC&)
NORVANE_SECTION(XmlLmfGeneralData, const stLmfGeneralData&)
NORVANE_DATED_SECTION(MirrorLmfReduction, const stLmfReduction&)
NORVANE_DATED_SECTION(MirrorLmfReduction, const stLmfReductionC&)
NORVANE_DATED_SECTION(MirrorLmfMonthTotal, stLmfMonthTotal&)
NORVANE_DATED_SECTION(MirrorLmfMonthTotal, stLmfMonthTotalC&)
NORVANE_DATED_SECTION(XmlLmfReduction, const stLmfReduction&)
NORVANE_DATED_SECTION(XmlLmfReduction, const stLmfReductionC&)
NORVANE_DATED_SECTION(XmlLmfMonthTotal, const stLmfMonthTotal&)
NORVANE_DATED_SECTION(XmlLmfMonthTotal, const stLmfMonthTotalC&)

#undef NORVANE_SECTION
#undef NORVANE_DATED_SECTION

}  // namespace norvane::test
