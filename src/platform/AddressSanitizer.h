#pragma once

// XR_ADDRESS_SANITIZER is defined in builds under AddressSanitizer (GCC and clang): the
// memory pools step aside or poison what they do not hand out, so that it still sees
// every use of freed memory.
#if defined(__SANITIZE_ADDRESS__)
#define XR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XR_ADDRESS_SANITIZER 1
#endif
#endif
