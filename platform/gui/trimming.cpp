/*
 * Strips spaces and tabs from both ends; empty or all-blank text gives empty text.
 */
#include "platform/gui/trimming.h"

Text TrimText(const Text& text) {
  const char* blanks = " \t";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == Text::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
