// The QRT/ECF branches of the classic operations whose steps need more than one call: each turns
// the classic arguments into those of the QRT/ECF operation. The classic operation calls its
// branch first thing while the printer speaks the QRT/ECF set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/norvane_app.h"

namespace norvane::qrt {

// The classic sale: the tax argument turned into the QRT/ECF code, quantity and price as
// integers with their decimals, the rounding mode "T".
int iClassicSale(CNorvaneApp& app, const char* szCode, const char* szDescription,
                 const char* szQuantity, int iQuantityDecimals, const char* szUnit,
                 const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode);
// The classic payment of a ticket or voucher: the form's code, the amount in cents, 1, the
// first line as description, 1.
int iClassicPayment(CNorvaneApp& app, const char* szPayment, const char* szAmount, int iDecimals,
                    const char* szLine1);
// The classic credit or debit voucher: the payment taken from "ptable.bin" (0 when none), the
// form, szInstalments instalments, instalment 1, empty consumer texts.
int iClassicOpenCcd(CNorvaneApp& app, const char* szPayment, const char* szAmount, int iDecimals,
                    const char* szInstalments);
// The printer state: the status words and return code of 99/"02" recorded, then translated for
// the class of the operation before.
int iClassicPrinterState(CNorvaneApp& app);
// The message lines kept as the closing message of the next close, with the Cupom Mania or
// Minas Legal line when its setting is on.
int iClassicMessage(CNorvaneApp& app, const char* const (&aszLines)[8]);

// A number text of digits alone (at most nWidth) as a 32-bit value; false otherwise.
bool bDigitsValue(const char* szText, size_t nWidth, uint32_t& uValue);
// The form code of a payment given by code (one or two digits) or by name: 0 with it in uForm,
// or the look-up's failure; a name the printer does not know refuses argument iArg (class 7).
int iPaymentFormCode(CNorvaneApp& app, int iArg, const char* szPayment, uint32_t& uForm);

}  // namespace norvane::qrt
