# Run by cpack once the files are installed where it packs them, before it packs them. The install
# makes the folders with the umask of whoever runs cpack (0775 under 002, 0700 under 077): they
# are given Debian's 0755, so that the package does not depend on it.
file(CHMOD_RECURSE ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
    OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
