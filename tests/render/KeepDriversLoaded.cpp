// Under the address sanitizer the display and audio driver libraries SDL loads stay mapped
// to the end: unloaded, their leaks would show no library name and could not be told apart
// from ours, nor suppressed (tests/lsan.supp). This program's dlclose is found before the C
// library's, for SDL and the drivers alike.

#if defined(__SANITIZE_ADDRESS__)

extern "C" int dlclose(void*) {
    return 0;
}

#endif
