#pragma once

// Installs the loaders of the files received from the mailbox, by job mode,
// so that the window's load and drav-cli carregar find the same ones. Called
// at start; calling it again changes nothing.
void RegistrarCarregadores();
