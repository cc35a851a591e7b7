/*
 * Keeps the single form the compositions read. SetProfileForm sets it, and CurrentProfileForm
 * asserts in debug builds that it has been set.
 */
#include "composer/profile_form.h"

#include <cassert>

namespace {
ProfileForm* g_form = nullptr;
}

void SetProfileForm(ProfileForm* form) { g_form = form; }

ProfileForm& CurrentProfileForm() {
  assert(g_form != nullptr && "no profile form has been set");
  return *g_form;
}
