// A fiscal-memory fan-out that records every call as one line ("CtpSetUserNumber(\"01\")",
// "Sin60A(100, 4, \"1800\", 1250)", support/call_recorder.h), for expectation tables in the
// store and feeder tests and for the fuzz targets; a section record of the reading prints as #n
// and its copy is kept for Block<T>(n). In kCheck mode a call outside its operation's contract
// aborts: a text longer than its field, a record slot without terminator, a reading section whose
// document kind is not 4.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/call_recorder.h"
#include "writers/mf_fan_out_seam.h"

namespace norvane::test {

// The code under test calls the IMfFanOut side, while the test reads the lines and copies back
// through the CCallRecorder side of the same object. Two members answer questions instead of
// recording: the serial number kept from the setter, and the mirrorAccepts hook, which a test has
// to assign before it runs the code that asks.
class CRecordingMfFanOut : public IMfFanOut, public CCallRecorder {
 public:
  // The parameter hides the type of the same name, so eMode in the initialiser is the value passed
  // in, and the recorder base keeps it. Being explicit, the constructor does not let a bare mode
  // turn into a fan-out by conversion.
  explicit CRecordingMfFanOut(eMode eMode = kRecord) : CCallRecorder(eMode) {}

  void SetMfSerialNumber(const char* szSerial) override;
  // The question itself leaves no line, so expectation tables need no entry for it. The hook is
  // tested first because calling an empty std::function throws; without a hook the answer is 1 for
  // whatever day, number and bit are asked about.
  int bMirrorAccepts(int32_t iDay, int32_t iNumber, int32_t iBit) override {
    return mirrorAccepts ? mirrorAccepts(iDay, iNumber, iBit) : 1;
  }

  void CtpSetEcfIdentification(const stCtpIdentRecord& ident) override;
  void CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) override;
  void CtpSetUserNumber(const char* szUserNumber) override;
  void CtpE04(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber,
              const char* szDate, const char* szTime, const char* szCnpj, const char* szIe,
              const char* szCro, const char* szGrandTotal) override;
  void CtpE05(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCnpj,
              const char* szDate, const char* szTime, const char* szCodingWord) override;
  void CtpE06(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCnpj,
              const char* szDate, const char* szTime, const char* szSymbol) override;
  void CtpE07(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szVersion,
              const char* szDate) override;
  void CtpE08(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCnpj,
              const char* szDeviceSerial) override;
  void CtpE09(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro,
              const char* szDate, const char* szTime, char cIndicator) override;
  // The first six arguments match those of CtpE09, which then ends with one indicator; this form
  // carries two characters and two more texts instead.
  void CtpE09Ext(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro,
                 const char* szDate, const char* szTime, char cType, char cSecond, const char* szCrz,
                 const char* szCoo) override;
  void CtpE10(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCfd,
              const char* szDate, const char* szFirstCoo, const char* szLastCoo,
              const char* szCnpj) override;
  void CtpE11(const stCtpCounters& counters) override;
  void CtpStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) override;
  void CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) override;
  void CtpStoreTotaliser(const char* szCrz, const char* szName, const char* szValue) override;
  void CtpE22(const char* szSerial, const char* szModel, const char* szNumber, const char* szDate) override;
  // In the sample line Sin60A(100, 4, "1800", 1250), 100 is iDay, 4 is iCrz, 1800 is the code and
  // 1250 is llValue. The code shows in quotes because it travels as text, whereas the value is an
  // integer.
  void Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) override;
  void PafSetEcfIdentification(const stPafIdentRecord& ident) override;
  // Takes the same record type as CtpStoreReduction, so one reduction can be handed to both, and
  // the operation name is what tells the two calls apart.
  void PafStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) override;
  void PafStoreTotaliser(const char* szCrz, const char* szName, const char* szValue) override;

  void MirrorLmfHeader(int32_t iKind, int32_t iUnused1, int32_t iUnused2, int32_t iGnf, int32_t iCrz,
                       int32_t iCro, int32_t iCfd, int32_t iSimplified) override;
  // Same as MirrorLmfHeader up to iCfd, then iCancelled and iAttempts come before iSimplified.
  // That flag is therefore the eighth argument there and the tenth here, which matters when an
  // expectation is copied from one form to the other.
  void MirrorLmfHeaderC(int32_t iKind, int32_t iUnused1, int32_t iUnused2, int32_t iGnf, int32_t iCrz,
                        int32_t iCro, int32_t iCfd, int32_t iCancelled, int32_t iAttempts,
                        int32_t iSimplified) override;
  void MirrorLmfRestarts(int32_t iKind, const stLmfRestarts& restarts) override;
  // Overload resolution picks between the two forms by the record type alone, since iKind is
  // common to both.
  void MirrorLmfRestarts(int32_t iKind, const stLmfRestartsC& interventions) override;
  void MirrorLmfDetailTapes(int32_t iKind, const stLmfDetailTapes& tapes) override;
  // The reference to an array fixes its length at kLmfUsers in the type, so no count is passed and
  // an array of another length does not compile.
  void MirrorLmfUsers(int32_t iKind, const stLmfUser (&aUsers)[kLmfUsers]) override;
  void MirrorLmfGeneralData(int32_t iKind, const stLmfGeneralData& data) override;
  void MirrorLmfReductionsHeader(int32_t iUser, int32_t iContinued) override;
  void MirrorLmfReduction(int32_t iDay, int32_t iCrz, int32_t iKind, const stLmfReduction& reduction) override;
  void MirrorLmfReduction(int32_t iDay, int32_t iCrz, int32_t iKind, const stLmfReductionC& reduction) override;
  // The mirror totals, monthly and by period, come by non-const reference, so a caller needs a
  // modifiable object and cannot pass a temporary. The signature has to match the interface or
  // override is rejected.
  void MirrorLmfMonthTotal(int32_t iDay, int32_t iCrz, int32_t iKind, stLmfMonthTotal& total) override;
  void MirrorLmfMonthTotal(int32_t iDay, int32_t iCrz, int32_t iKind, stLmfMonthTotalC& total) override;
  void MirrorLmfPeriodTotal(int32_t iKind, stLmfPeriodTotal& total) override;
  void MirrorLmfPeriodTotal(int32_t iKind, stLmfPeriodTotalC& total) override;
  void XmlLmfHeader(int32_t iKind, int32_t iUnused1, int32_t iUnused2, int32_t iGnf, int32_t iCrz,
                    int32_t iCro, int32_t iCfd, int32_t iSimplified) override;
  void XmlLmfRestarts(int32_t iKind, const stLmfRestarts& restarts) override;
  void XmlLmfRestarts(int32_t iKind, const stLmfRestartsC& interventions) override;
  void XmlLmfDetailTapes(int32_t iKind, const stLmfDetailTapes& tapes) override;
  void XmlLmfUsers(int32_t iKind, const stLmfUser (&aUsers)[kLmfUsers]) override;
  void XmlLmfGeneralData(int32_t iKind, const stLmfGeneralData& data) override;
  void XmlLmfReductionsHeader(int32_t iUser, int32_t iContinued) override;
  void XmlLmfReduction(int32_t iDay, int32_t iCrz, int32_t iKind, const stLmfReduction& reduction) override;
  void XmlLmfReduction(int32_t iDay, int32_t iCrz, int32_t iKind, const stLmfReductionC& reduction) override;
  // Unlike the mirror counterpart, the XML totals are taken by const reference.
  void XmlLmfMonthTotal(int32_t iDay, int32_t iCrz, int32_t iKind, const stLmfMonthTotal& total) override;
  void XmlLmfMonthTotal(int32_t iDay, int32_t iCrz, int32_t iKind, const stLmfMonthTotalC& total) override;
  void XmlLmfPeriodTotal(int32_t iKind, const stLmfPeriodTotal& total) override;
  void XmlLmfPeriodTotal(int32_t iKind, const stLmfPeriodTotalC& total) override;

  // The serial number last set, as the generator keeps it (at most 20 characters).
  const std::string& MfSerialNumber() const { return m_sSerial; }
  // What bMirrorAccepts answers; unset: every record.
  std::function<int(int32_t, int32_t, int32_t)> mirrorAccepts;

 private:
  // The reading's document kind, which is always 4.
  void Kind(int32_t iKind);

  // Empty until a serial is set. MfSerialNumber hands out a reference to this string, so a later
  // change shows through a reference the caller already holds.
  std::string m_sSerial;
};

}  // namespace norvane::test
