// Handing freed heap memory back to the system.
#pragma once

// Start-up decodes every picture and model into buffers it frees once they are on the GL
// side; the C library keeps such freed pages for later allocations, and they stay resident
// for the whole run. Called once start-up is over, this returns them (where the C library
// offers a way to; elsewhere it does nothing).
void ReturnFreedMemory();
