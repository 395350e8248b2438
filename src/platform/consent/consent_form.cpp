/*
 * Passes loading and showing on to the current ConsentPlatform; Show needs a form already owned by
 * a shared_ptr.
 */
#include "platform/consent/consent_form.h"

#include "platform/consent/consent_platform.h"

namespace bv {

void ConsentForm::Load(LoadCallback done) { ConsentPlatform::Current().LoadForm(std::move(done)); }

void ConsentForm::Show(ShowCallback done) {
    ConsentPlatform::Current().ShowForm(shared_from_this(), std::move(done));
}

}  // namespace bv
