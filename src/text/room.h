// text/ stands above platform/: platform/ must not include it.
#if defined(FORMTEXT_ROOM_PLATFORM)
#error "platform/ must not include text/"
#endif
