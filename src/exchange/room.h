// exchange/ stands above text/ and platform/: they must not include it.
#if defined(FORMTEXT_ROOM_TEXT) || defined(FORMTEXT_ROOM_PLATFORM)
#error "text/ and platform/ must not include exchange/: pass the value down"
#endif
