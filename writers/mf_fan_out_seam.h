// What the fiscal-memory record stores and their feeders hand their records to: the run's file
// generator, reached through this seam so the stores can be built and tested before it. Every
// record operation applies the gate of its output in the file generator and returns nothing.
// The base class takes nothing: every gate refuses and every record is dropped; the global store
// and the serial search use it where no run exists.
//
// Texts are zero-terminated and hold at most the width their register gives them; the long
// positional records travel as the named records of writers/regulatory_records.h, the reading's
// sections as the records of mirror/mirror_lmf_records.h. An operation that the detail-tape seam
// (writers/mfd_fan_out_seam.h) also has keeps its name and argument form here.
#pragma once

#include <cstdint>

#include "mirror/mirror_lmf_records.h"

namespace norvane {

// writers/regulatory_records.h and writers/paf_writer.h
struct stCtpIdentRecord;
struct stCtpTaxpayerRecord;
struct stCtpReductionRecord;
struct stCtpCounters;
struct stPafIdentRecord;

class IMfFanOut {
 public:
  virtual ~IMfFanOut() = default;

  // ---- Shared state and gates ----
  // The ECF serial number of the run's fiscal-memory dump (at most 20 characters are kept); the
  // default-generation store sets it at every identification record it reads.
  virtual void SetMfSerialNumber(const char* /*szSerial*/) {}
  // Whether the mirror takes a record of this day, number (CRZ for a reading) and document bit.
  virtual int bMirrorAccepts(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/) { return 0; }

  // ---- Ato COTEPE records ----
  // E01 identification; the writer takes it only from a source that suits its file type.
  virtual void CtpSetEcfIdentification(const stCtpIdentRecord& /*ident*/) {}
  // E02.
  virtual void CtpSetTaxpayer(const stCtpTaxpayerRecord& /*taxpayer*/) {}
  // The two characters of the user number the writer prints.
  virtual void CtpSetUserNumber(const char* /*szUserNumber*/) {}
  // E04: one user (letter 0 for none, 1 "A" ...).
  virtual void CtpE04(const char* /*szSerial*/, uint8_t /*bLetter*/, const char* /*szModel*/,
                      const char* /*szUserNumber*/, const char* /*szDate*/, const char* /*szTime*/,
                      const char* /*szCnpj*/, const char* /*szIe*/, const char* /*szCro*/,
                      const char* /*szGrandTotal*/) {}
  // E05: the GT coding word, at most 10 characters.
  virtual void CtpE05(const char* /*szSerial*/, uint8_t /*bLetter*/, const char* /*szModel*/,
                      const char* /*szCnpj*/, const char* /*szDate*/, const char* /*szTime*/,
                      const char* /*szCodingWord*/) {}
  // E06: a currency symbol.
  virtual void CtpE06(const char* /*szSerial*/, uint8_t /*bLetter*/, const char* /*szModel*/,
                      const char* /*szCnpj*/, const char* /*szDate*/, const char* /*szTime*/,
                      const char* /*szSymbol*/) {}
  // E07: a software-basic version.
  virtual void CtpE07(const char* /*szSerial*/, uint8_t /*bLetter*/, const char* /*szModel*/,
                      const char* /*szVersion*/, const char* /*szDate*/) {}
  // E08: a detail-tape memory device.
  virtual void CtpE08(const char* /*szSerial*/, uint8_t /*bLetter*/, const char* /*szModel*/,
                      const char* /*szCnpj*/, const char* /*szDeviceSerial*/) {}
  // E09: an intervention; the indicator 'S' or 'N'.
  virtual void CtpE09(const char* /*szSerial*/, uint8_t /*bLetter*/, const char* /*szModel*/,
                      const char* /*szCro*/, const char* /*szDate*/, const char* /*szTime*/,
                      char /*cIndicator*/) {}
  // E09 of the later layout: the type, a second character, the CRZ and the COO.
  virtual void CtpE09Ext(const char* /*szSerial*/, uint8_t /*bLetter*/, const char* /*szModel*/,
                         const char* /*szCro*/, const char* /*szDate*/, const char* /*szTime*/,
                         char /*cType*/, char /*cSecond*/, const char* /*szCrz*/,
                         const char* /*szCoo*/) {}
  // E10: a detail tape.
  virtual void CtpE10(const char* /*szSerial*/, uint8_t /*bLetter*/, const char* /*szModel*/,
                      const char* /*szCfd*/, const char* /*szDate*/, const char* /*szFirstCoo*/,
                      const char* /*szLastCoo*/, const char* /*szCnpj*/) {}
  // E11, the counters by name.
  virtual void CtpE11(const stCtpCounters& /*counters*/) {}
  // E12: the reduction of that day and CRZ (the integers the range gate tests).
  virtual void CtpStoreReduction(int32_t /*iDay*/, int32_t /*iCrz*/,
                                 const stCtpReductionRecord& /*reduction*/) {}
  // First and last date and CRZ of the file (date YYYYMMDD).
  virtual void CtpTrackPeriod(int32_t /*iDay*/, const char* /*szDate*/, int32_t /*iCrz*/) {}
  // E13: one totaliser of the reduction numbered by the CRZ text.
  virtual void CtpStoreTotaliser(const char* /*szCrz*/, const char* /*szName*/, const char* /*szValue*/) {}
  // E22: a software-basic replacement attempt, numbered in four digits.
  virtual void CtpE22(const char* /*szSerial*/, const char* /*szModel*/, const char* /*szNumber*/,
                      const char* /*szDate*/) {}

  // ---- Sintegra ----
  // A tax rate of four digits, or "F", "I", "N", "ISS", "CANC", "DESC".
  virtual void Sin60A(int32_t /*iDay*/, int32_t /*iCrz*/, const char* /*szCode*/, int64_t /*llValue*/) {}

  // ---- PAF-ECF records ----
  // R01.
  virtual void PafSetEcfIdentification(const stPafIdentRecord& /*ident*/) {}
  // R02.
  virtual void PafStoreReduction(int32_t /*iDay*/, int32_t /*iCrz*/,
                                 const stCtpReductionRecord& /*reduction*/) {}
  // R03.
  virtual void PafStoreTotaliser(const char* /*szCrz*/, const char* /*szName*/, const char* /*szValue*/) {}

  // ---- Sections of the fiscal-memory reading ----
  // Each takes the reading's document kind (4); the two values after it are not used.
  virtual void MirrorLmfHeader(int32_t /*iKind*/, int32_t /*iUnused1*/, int32_t /*iUnused2*/, int32_t /*iGnf*/,
                               int32_t /*iCrz*/, int32_t /*iCro*/, int32_t /*iCfd*/, int32_t /*iSimplified*/) {}
  // Layout C, with the cancelled coupons and the replacement attempts.
  virtual void MirrorLmfHeaderC(int32_t /*iKind*/, int32_t /*iUnused1*/, int32_t /*iUnused2*/, int32_t /*iGnf*/,
                                int32_t /*iCrz*/, int32_t /*iCro*/, int32_t /*iCfd*/, int32_t /*iCancelled*/,
                                int32_t /*iAttempts*/, int32_t /*iSimplified*/) {}
  // Restarts (layouts A and B) or interventions (layout C).
  virtual void MirrorLmfRestarts(int32_t /*iKind*/, const stLmfRestarts& /*restarts*/) {}
  virtual void MirrorLmfRestarts(int32_t /*iKind*/, const stLmfRestartsC& /*interventions*/) {}
  virtual void MirrorLmfDetailTapes(int32_t /*iKind*/, const stLmfDetailTapes& /*tapes*/) {}
  virtual void MirrorLmfUsers(int32_t /*iKind*/, const stLmfUser (& /*aUsers*/)[kLmfUsers]) {}
  virtual void MirrorLmfGeneralData(int32_t /*iKind*/, const stLmfGeneralData& /*data*/) {}
  // iContinued 0 for the reading's first heading, which carries the section title.
  virtual void MirrorLmfReductionsHeader(int32_t /*iUser*/, int32_t /*iContinued*/) {}
  virtual void MirrorLmfReduction(int32_t /*iDay*/, int32_t /*iCrz*/, int32_t /*iKind*/,
                                  const stLmfReduction& /*reduction*/) {}
  virtual void MirrorLmfReduction(int32_t /*iDay*/, int32_t /*iCrz*/, int32_t /*iKind*/,
                                  const stLmfReductionC& /*reduction*/) {}
  // The month and period totals may come back with their tax slots reordered (the mirror orders
  // them where they lie).
  virtual void MirrorLmfMonthTotal(int32_t /*iDay*/, int32_t /*iCrz*/, int32_t /*iKind*/,
                                   stLmfMonthTotal& /*total*/) {}
  virtual void MirrorLmfMonthTotal(int32_t /*iDay*/, int32_t /*iCrz*/, int32_t /*iKind*/,
                                   stLmfMonthTotalC& /*total*/) {}
  virtual void MirrorLmfPeriodTotal(int32_t /*iKind*/, stLmfPeriodTotal& /*total*/) {}
  virtual void MirrorLmfPeriodTotal(int32_t /*iKind*/, stLmfPeriodTotalC& /*total*/) {}

  // The XML twins, given the same arguments right after their mirror operation.
  virtual void XmlLmfHeader(int32_t /*iKind*/, int32_t /*iUnused1*/, int32_t /*iUnused2*/, int32_t /*iGnf*/,
                            int32_t /*iCrz*/, int32_t /*iCro*/, int32_t /*iCfd*/, int32_t /*iSimplified*/) {}
  virtual void XmlLmfRestarts(int32_t /*iKind*/, const stLmfRestarts& /*restarts*/) {}
  virtual void XmlLmfRestarts(int32_t /*iKind*/, const stLmfRestartsC& /*interventions*/) {}
  virtual void XmlLmfDetailTapes(int32_t /*iKind*/, const stLmfDetailTapes& /*tapes*/) {}
  virtual void XmlLmfUsers(int32_t /*iKind*/, const stLmfUser (& /*aUsers*/)[kLmfUsers]) {}
  virtual void XmlLmfGeneralData(int32_t /*iKind*/, const stLmfGeneralData& /*data*/) {}
  virtual void XmlLmfReductionsHeader(int32_t /*iUser*/, int32_t /*iContinued*/) {}
  virtual void XmlLmfReduction(int32_t /*iDay*/, int32_t /*iCrz*/, int32_t /*iKind*/,
                               const stLmfReduction& /*reduction*/) {}
  virtual void XmlLmfReduction(int32_t /*iDay*/, int32_t /*iCrz*/, int32_t /*iKind*/,
                               const stLmfReductionC& /*reduction*/) {}
  virtual void XmlLmfMonthTotal(int32_t /*iDay*/, int32_t /*iCrz*/, int32_t /*iKind*/,
                                const stLmfMonthTotal& /*total*/) {}
  virtual void XmlLmfMonthTotal(int32_t /*iDay*/, int32_t /*iCrz*/, int32_t /*iKind*/,
                                const stLmfMonthTotalC& /*total*/) {}
  virtual void XmlLmfPeriodTotal(int32_t /*iKind*/, const stLmfPeriodTotal& /*total*/) {}
  virtual void XmlLmfPeriodTotal(int32_t /*iKind*/, const stLmfPeriodTotalC& /*total*/) {}
};

}  // namespace norvane
