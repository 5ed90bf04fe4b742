// What assistive tools are told of the forms: a form is a frame whose children come in the
// order of its definition; an option button is a radio button, labelled by the group frame
// round it.
#pragma once

namespace suchi::rt::detail {

// Installs the interfaces of the forms and options; once, at set-up.
void installAccessibleInterfaces();

}  // namespace suchi::rt::detail
