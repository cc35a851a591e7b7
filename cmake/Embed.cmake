# marvoli_embed(TARGET SYMBOL FILE): links FILE's bytes into TARGET as the constant array
# SYMBOL (with SYMBOL_end after its last byte). The bytes are assembled in with .incbin, so
# even large files cost nothing at compile time; the target is rebuilt when FILE changes.
function(marvoli_embed target symbol file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp)
  file(WRITE ${out}.in
"// Generated: the bytes of ${file}.
__asm__(\".section .rodata\\n\"
        \".global ${symbol}\\n.global ${symbol}_end\\n.balign 16\\n\"
        \"${symbol}:\\n.incbin \\\"${file}\\\"\\n${symbol}_end:\\n\"
        \".previous\\n\");
")
  configure_file(${out}.in ${out} COPYONLY)
  set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS ${file})
  target_sources(${target} PRIVATE ${out})
endfunction()
