// The data the caller gives for the regulatory files the library writes: the Sintegra company
// fields, the SPED values and the PAF-ECF developer fields. None of them touches the printer.
#pragma once

#include <cstdint>

namespace norvane {

class CNorvaneApp;

constexpr int kSintegraFieldCount = 11;
constexpr int kPafFieldCount = 8;

// The SPED values; the state "BA" switches on the Bahia-specific record of the SPED file.
struct stSpedConfig {
  int32_t iValue1 = 0;
  int32_t iValue2 = 0;
  int32_t iValue3 = 0;
  int32_t iValue4 = 0;
  char szState[3] = "";
};

// The SPED values as last stored (all zero at load).
const stSpedConfig& SpedConfig();
void ResetSpedConfig();

// Result of the Sintegra store when an argument is null: nothing stored, nothing handed on.
constexpr int kStoreArgumentMissing = -1;

// The Sintegra store, given the eleven texts in argument order (company name, street, number,
// complement, district, municipality, postal code, state, fax, telephone, contact). Returns
// kStoreArgumentMissing (parameter error recorded) when one is null; else hands them to the
// journal and returns the outcome: 1 when the company name, the municipality or the state is
// empty (szSintegraConfig kept as it was), 0 when they were stored, each cut to its width.
int iStoreSintegraData(CNorvaneApp& app, const char* const (&aszFields)[kSintegraFieldCount]);
// Field n (1 to 11, in argument order) as kept in szSintegraConfig; "" for another n.
const char* pszSintegraField(const CNorvaneApp& app, int iArgument);

// The SPED store: values 1 and 4 read as numbers, values 2 and 3 from the digits among the
// first five characters of their texts, the state from the first two characters of the fifth
// text. 0; 1 with the parameter error recorded when a text is null (nothing stored).
int iStoreSpedData(CNorvaneApp& app, const char* szValue1, const char* szValue2,
                   const char* szValue3, const char* szValue4, const char* szState);

// The PAF-ECF developer fields: checked present, kept in szPafDeveloperData cut to their
// widths (14, 14, 14, 40, 40, 10, 32, 4) and, while the PAFECF setting is on and the printer
// folder can be built, handed to the journal as given. 0, or 1 with the parameter error.
int iConfigDadosPAFECF(CNorvaneApp& app, const char* const (&aszFields)[kPafFieldCount]);
// Field n (1 to 8) as kept in szPafDeveloperData; "" for another n.
const char* pszPafField(const CNorvaneApp& app, int iArgument);

}  // namespace norvane
