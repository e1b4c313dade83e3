#pragma once

// Shows one dialog template on the desktop for review, with its own
// procedure where the program has one (the message dialogs), otherwise with
// one that ends the dialog on any button.
namespace shell {

// Prints the screen rectangle of each push button ("id x y width height"),
// then the dialog's result when it closes. Returns 0, or 1 when the template
// cannot be shown.
int review_template(int template_number);

}
