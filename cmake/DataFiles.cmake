# The twelve data files that the demo reads, mirran.000 to mirran.011: the generator writes them
# into build/data, the installation and the web page take them from there.
set(QB_DATA_NAMES mirran.000 mirran.001 mirran.002 mirran.003 mirran.004 mirran.005 mirran.006
                  mirran.007 mirran.008 mirran.009 mirran.010 mirran.011)

# The paths of the twelve in DIR, into the variable OUT.
function(qb_data_files out dir)
  list(TRANSFORM QB_DATA_NAMES PREPEND ${dir}/ OUTPUT_VARIABLE files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
