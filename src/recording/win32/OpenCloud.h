#pragma once
// The cloud page, as the main window opens it.
namespace vorlix {

// Opens the user's cloud page (stored id, token and secret) in the default browser.
void OpenCloud();

}  // namespace vorlix
