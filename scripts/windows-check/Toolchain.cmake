# The Windows build that scripts/check-windows configures: Debian's mingw-w64
# compiler, with the POSIX thread model (it has std::thread, as the Windows
# toolchains in use have).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The third-party libraries' headers (libsodium, libical, cpp-httplib) are
# Debian's, searched after mingw's own: a POSIX header that Windows lacks is
# still not found.
set(CMAKE_CXX_FLAGS_INIT "-idirafter /usr/include")
