#pragma once

// Installs Qt's own Portuguese (Brazil) texts, so the standard dialogs (file
// dialogs, button boxes, the calendar) speak the language of the rest of the
// program. Call once the application object exists; later calls do nothing.
// False when the translation files are missing (Qt's English then stays).
bool CarregarTraducoesQt();
