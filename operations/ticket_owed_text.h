// What the journal owes a ticket (ticket_settlement.h) as the text the journal keeps of it
// (journal_seam.h, iWriteOwed): a list of fields, each its length in digits, a colon and its
// bytes, so that any byte of a description or code travels as it was, closed by an end field.
#pragma once

#include <string>
#include <string_view>

#include "operations/ticket_settlement.h"

namespace norvane {

// "" when nothing is owed.
std::string OwedText(const stTicketOwed& owed);
// Adds what the text owes to owed; false, owed unchanged, when the text is not one OwedText
// wrote.
bool bReadOwedText(std::string_view text, stTicketOwed& owed);

}  // namespace norvane
