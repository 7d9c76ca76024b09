// parallel/ stands above exchange/: nothing below may include it, and the
// explanation, which watches a run on one thread, does not need it.
#if defined(FORMTEXT_ROOM_TEXT) || defined(FORMTEXT_ROOM_PLATFORM) || \
    defined(FORMTEXT_ROOM_EXCHANGE) || defined(FORMTEXT_ROOM_EXPLAIN)
#error "only app/ may include parallel/"
#endif
