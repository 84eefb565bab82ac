/* Preloaded into the sanitizer runs only (mk/robustness.mk): dlclose does nothing, so every
   library stays mapped until the process ends. Mesa unloads its driver when the display
   closes, before LeakSanitizer reports at exit; without this the driver's allocations show
   as "<unknown module>" and no suppression can name them. */
int dlclose(void *Handle) {
  (void)Handle;
  return 0;
}
