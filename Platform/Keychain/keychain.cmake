# Generic-password items in the user's keyring (Secret Service via libsecret).
target_sources(TollisPlatform PRIVATE Keychain/Keychain.h Keychain/KeychainSchema_p.h Keychain/Keychain.cpp)
target_link_libraries(TollisPlatform PRIVATE PkgConfig::LIBSECRET)
if(TOLLIS_BUILD_TESTS)
  tollis_add_test(Platform KeychainTest LIBS Tollis::Platform PkgConfig::LIBSECRET)
endif()
