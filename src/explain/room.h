// explain/ stands above exchange/: nothing below may include it.
#if defined(FORMTEXT_ROOM_TEXT) || defined(FORMTEXT_ROOM_PLATFORM) || \
    defined(FORMTEXT_ROOM_EXCHANGE)
#error "only app/ may include explain/"
#endif
