// Group 2 of the QRT/ECF set: the non-fiscal documents (credit and debit vouchers, managerial
// reports, non-fiscal vouchers, withdrawal and change float, free lines and printer data).
#include <span>

#include "qrt/qrt_builder.h"
#include "qrt/qrt_command.h"

namespace norvane {

namespace {

using qrt::eReply;
using qrt::Fields;
using qrt::SlotSizes;
using qrt::stRow;

// Field kinds, short for the table.
constexpr qrt::eField T = qrt::eField::kText;
constexpr qrt::eField N = qrt::eField::kNumber;
constexpr qrt::eField L = qrt::eField::kSized;

// These widths come from stQrtDocumentReply, but rows 1, 5, 10 and 11 are read into other records.
// Their fields 10 to 12, or 10 to 13, must keep the same sizes, or the slots no longer match the
// record.
constexpr size_t k10 = sizeof(stQrtDocumentReply::szField10);
constexpr size_t k11 = sizeof(stQrtDocumentReply::szField11);
constexpr size_t k12 = sizeof(stQrtDocumentReply::szField12);
constexpr size_t k13 = sizeof(stQrtDocumentReply::szField13);
// One width serves fields 14, 15 and 16 of the voucher reply.
constexpr size_t kShort = sizeof(stQrtVoucherReply::szField14);

// Shared by rows 4, 8 and 12. Row 3 lists three slots only, so its reply brings no field 13.
constexpr qrt::stSlotSizes kDocumentSlots = SlotSizes({k10, k11, k12, k13});

// Each field list fixes the order in which the operation must add its values: row 1 takes four
// numbers, then three texts. Rows 2 and 13 send the same byte and one sized field, and differ only
// in what the caller puts into it. Row 10 names its own reader for the closing lists.
constexpr stRow kNaoFiscalRows[] = {
    {.iCode = 1, .bCode = 0x08, .fields = Fields({N, N, N, N, T, T, T}),
     .eForm = eReply::kSlots, .slots = SlotSizes({k10, k11, k12, k13, kShort, kShort, kShort})},
    {.iCode = 2, .bCode = 0x09, .fields = Fields({L})},
    {.iCode = 3, .bCode = 0x0A, .fields = Fields({N}), .eForm = eReply::kSlots,
     .slots = SlotSizes({k10, k11, k12})},
    {.iCode = 4, .bCode = 0x0C, .fields = Fields({N}), .eForm = eReply::kSlots,
     .slots = kDocumentSlots},
    {.iCode = 5, .bCode = 0x0D, .fields = Fields({N, T, T, T}), .eForm = eReply::kSlots,
     .slots = SlotSizes({k10, k11, k12, k13, kShort, kShort})},
    {.iCode = 6, .bCode = 0x0E},
    {.iCode = 7, .bCode = 0x0F},
    {.iCode = 8, .bCode = 0x10, .fields = Fields({T, T, T}), .eForm = eReply::kSlots,
     .slots = kDocumentSlots},
    {.iCode = 9, .bCode = 0x11, .fields = Fields({N, N}), .eForm = eReply::kSlots,
     .slots = SlotSizes({sizeof(stQrtNonFiscalItemReply::szField10),
                         sizeof(stQrtNonFiscalItemReply::szField11)})},
    {.iCode = 10, .bCode = 0x12, .fields = Fields({N, L}), .eForm = eReply::kSlots,
     .slots = SlotSizes({k10, k11, k12}), .pfnRead = qrt::iReadClosingLists},
    {.iCode = 11, .bCode = 0x13, .fields = Fields({N, N, N, N, T}), .eForm = eReply::kSlots,
     .slots = SlotSizes({k10, k11, k12, k13, sizeof(stQrtPaymentCancelReply::szField14),
                         sizeof(stQrtPaymentCancelReply::szField15),
                         sizeof(stQrtPaymentCancelReply::szField16),
                         sizeof(stQrtPaymentCancelReply::szField17)})},
    {.iCode = 12, .bCode = 0x17, .fields = Fields({N, N, T}), .eForm = eReply::kSlots,
     .slots = kDocumentSlots},
    // Printer data: any byte, the length given.
    {.iCode = 13, .bCode = 0x09, .fields = Fields({L})},
};

// The span must cover the codes of the table above; a row added as 14 needs the upper bound raised
// too.
constexpr qrt::stCodeRange kNaoFiscalRange{1, 13, 0};

}  // namespace

int iQrtExecNaoFiscal(int32_t iCode, const stParamRef& params, stReplyArea& reply) {
  return qrt::iRunGroup(kNaoFiscalRange, kNaoFiscalRows, iCode, params, reply);
}

}  // namespace norvane
