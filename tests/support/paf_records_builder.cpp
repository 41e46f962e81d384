#include "support/paf_records_builder.h"

#include <cstdio>

#include "support/regulatory_records_builder.h"

namespace norvane::test {

stPafIdentRecord PafIdentRecord(const stFiscalRun& run) {
  stCtpIdentRecord ident = IdentRecord(run, eRecordSource::kFiscalMemory);
  stPafIdentRecord r{};
  SetSlot(r.szSerial, SlotText(ident.szSerial));
  r.bLetter = ident.bLetter;
  SetSlot(r.szEcfType, SlotText(ident.szEcfType));
  SetSlot(r.szBrand, SlotText(ident.szBrand));
  SetSlot(r.szModel, SlotText(ident.szModel));
  SetSlot(r.szSoftwareVersion, SlotText(ident.szSoftwareVersion));
  SetSlot(r.szInstallationDate, SlotText(ident.szInstallationDate));
  SetSlot(r.szInstallationTime, SlotText(ident.szInstallationTime));
  SetSlot(r.szSequenceNumber, SlotText(ident.szSequenceNumber));
  SetSlot(r.szUserCnpj, SlotText(ident.szUserCnpj));
  SetSlot(r.szUserIe, run.ecf.sIe);
  return r;
}

stPafDeveloperRecord PafDeveloperRecord(const stFiscalRun& run) {
  const stRunPafDeveloper& d = run.developer;
  stPafDeveloperRecord r{};
  SetSlot(r.szCnpj, d.sCnpj);
  SetSlot(r.szIe, d.sIe);
  SetSlot(r.szIm, d.sIm);
  SetSlot(r.szName, d.sName);
  SetSlot(r.szProgramName, d.sProgram);
  SetSlot(r.szProgramVersion, d.sVersion);
  SetSlot(r.szProgramMd5, d.sMd5);
  SetSlot(r.szRequirementsVersion, d.sRequirementsVersion);
  return r;
}

}  // namespace norvane::test
