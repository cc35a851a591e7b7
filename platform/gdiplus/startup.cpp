/*
 * Hands out start-up tokens counting from 1 and keeps the live ones in a set. The layer runs while
 * any token remains, and each shutdown removes only its own token.
 */
#include <set>

#include "platform/gdiplus/internal.h"

namespace {
std::set<ULONG_PTR> g_tokens;
ULONG_PTR g_nextToken = 1;
}  // namespace

bool GdiplusRunning() { return !g_tokens.empty(); }

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void*) {
  if (token == nullptr || input == nullptr) return InvalidParameter;
  *token = 0;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  *token = g_nextToken++;
  g_tokens.insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) { g_tokens.erase(token); }
