# Who Quillet is to the desktop and to Debian: set once here, read by the menu entry, the AppStream
# metainfo, the icon's name, the book's window (book/BookIdentity.h) and the package.

# The project's web address: the package's Homepage, the metainfo's homepage and the address its
# screenshots are fetched from by software centres. A publisher sets their own.
set(QUILLET_HOMEPAGE "https://github.com/quillet/quillet" CACHE STRING "The project's web address")
# The screenshots in docs/ as published under the homepage.
set(QUILLET_SCREENSHOT_BASE "${QUILLET_HOMEPAGE}/raw/main/docs")
# Who answers for the package (its Maintainer field and the changelog's signature).
set(QUILLET_MAINTAINER "Quillet developers <quillet@users.noreply.github.com>" CACHE STRING
    "The package's maintainer, Name <address>")

# The one reverse-DNS id of the desktop entry, the metainfo and the icon: the homepage's host
# reversed, as AppStream asks (github.com/quillet gives io.github.quillet).
set(QUILLET_APP_ID "io.github.quillet.quillet")

# The releases, newest first: version|date|what it brought. The newest is the project's version;
# the metainfo's <releases> and the package's changelog are made from this list. A changelog
# line holds 80 columns, so a text holds 76, and CMake's lists forbid ';' in it.
set(QUILLET_RELEASES
  "1.0|2026-12-18|First Debian package: a new user's data lives in ~/.local/share/quillet"
)
