# Run by cpack once it has made the Debian package. CPack adds up the sizes
# of the files it packs following symbolic links, so the launcher counts the
# program a second time: Installed-Size is set again to what the package
# really takes once unpacked, as du counts it (Policy 5.6.20).
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT _deb MATCHES "\\.deb$")
        continue()
    endif()
    set(_arbre ${_deb}.arbre)
    set(_controle ${_deb}.controle)
    file(REMOVE_RECURSE ${_arbre} ${_controle})
    execute_process(COMMAND ${DPKG_DEB} --raw-extract ${_deb} ${_arbre} COMMAND_ERROR_IS_FATAL ANY)
    # The files alone, without the control folder.
    file(RENAME ${_arbre}/DEBIAN ${_controle})
    execute_process(COMMAND du -sk ${_arbre} OUTPUT_VARIABLE _du COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${_controle} ${_arbre}/DEBIAN)
    string(REGEX MATCH "^[0-9]+" _taille "${_du}")
    file(READ ${_arbre}/DEBIAN/control _champs)
    string(REGEX REPLACE "(^|\n)Installed-Size: [0-9]+" "\\1Installed-Size: ${_taille}" _champs "${_champs}")
    string(STRIP "${_champs}" _champs)
    file(WRITE ${_arbre}/DEBIAN/control "${_champs}\n")
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${_arbre} ${_deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${_arbre})
    message(STATUS "Installed-Size of ${_deb}: ${_taille} KiB")
endforeach()
