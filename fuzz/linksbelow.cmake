# vexa_links_below(target layer...): stops the configuration when the target links, directly or
# through anything it links, a library of the program or of the tests' support outside the layers
# named, or Qt Widgets. The libraries are told by their names: vexa<layer> and the support's
# vexatestsupport_<layer> (vexatestsupport for the application's).
function(vexa_links_below target)
  set(allowed)
  foreach(layer ${ARGN})
    list(APPEND allowed vexa${layer} vexatestsupport_${layer})
  endforeach()
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    # A library linked only at the end ($<LINK_ONLY:...>) is linked all the same.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL "Qt6::Widgets"
       OR (current MATCHES "^vexa(base|data|controls|windows|app|testsupport.*)$" AND NOT current IN_LIST allowed))
      list(JOIN allowed ", " names)
      message(FATAL_ERROR "${target} links ${current}: it may link only ${names} and what they link")
    endif()
    if(TARGET ${current})
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(linked ${current} ${property})
        if(linked)
          list(APPEND queue ${linked})
        endif()
      endforeach()
    endif()
  endwhile()
endfunction()
