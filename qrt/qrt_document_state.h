// What the QRT/ECF document operations keep between calls on the application object: the
// closing message prepared for the next close, and the last credit or debit voucher opened,
// which each further instalment sends again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// The closing message prepared for the next QRT/ECF close (szPendingMessage).
inline constexpr size_t kPendingMessageSize = 36864;

// The last credit or debit voucher opened (stCcdInstalmentData): the payment number as sent,
// the form, the number of instalments, the instalment last sent and the consumer's texts.
struct stCcdInstalment {
  int32_t iPaymentNumber = 0;
  int32_t iPaymentForm = 0;
  int32_t iInstalments = 0;
  int32_t iInstalment = 0;
  char szConsumerId[15] = {};
  char szConsumerName[31] = {};
  char szConsumerAddress[80] = {};
};

}  // namespace norvane
