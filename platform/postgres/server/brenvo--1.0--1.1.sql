-- brenvo 1.0 to 1.1: comparisons and assignments across kinds, ROUND and TRUNC by a number of
-- places, the package routines run in the server, SYS's routines with the owner's rights, the
-- row trigger, and the version of the objects.
\echo Use "ALTER EXTENSION brenvo UPDATE" to load this file. \quit

GRANT USAGE ON SCHEMA brenvo TO PUBLIC;
CREATE FUNCTION brenvo.extension_version() RETURNS text AS 'SELECT ''1.1''::text' LANGUAGE sql IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION brenvo.trunc(numeric, numeric) RETURNS numeric AS 'SELECT pg_catalog.trunc($1, $2::integer)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.round(numeric, numeric) RETURNS numeric AS 'SELECT pg_catalog.round($1, $2::integer)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.text_eq_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.=) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_eq_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.=) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_eq_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.=) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_eq_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.=) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_eq_number);
CREATE OPERATOR brenvo.= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_eq_text);
CREATE OPERATOR brenvo.= (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_eq_number);
CREATE OPERATOR brenvo.= (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_eq_date);
CREATE FUNCTION brenvo.text_ne_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<>) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_ne_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.<>) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_ne_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<>) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_ne_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.<>) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.<> (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_ne_number);
CREATE OPERATOR brenvo.<> (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_ne_text);
CREATE OPERATOR brenvo.<> (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_ne_number);
CREATE OPERATOR brenvo.<> (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_ne_date);
CREATE FUNCTION brenvo.text_lt_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_lt_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.<) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_lt_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_lt_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.<) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.< (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_lt_number);
CREATE OPERATOR brenvo.< (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_lt_text);
CREATE OPERATOR brenvo.< (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_lt_number);
CREATE OPERATOR brenvo.< (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_lt_date);
CREATE FUNCTION brenvo.text_le_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<=) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_le_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.<=) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_le_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.<=) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_le_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.<=) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.<= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_le_number);
CREATE OPERATOR brenvo.<= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_le_text);
CREATE OPERATOR brenvo.<= (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_le_number);
CREATE OPERATOR brenvo.<= (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_le_date);
CREATE FUNCTION brenvo.text_gt_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.>) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_gt_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.>) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_gt_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.>) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_gt_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.>) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.> (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_gt_number);
CREATE OPERATOR brenvo.> (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_gt_text);
CREATE OPERATOR brenvo.> (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_gt_number);
CREATE OPERATOR brenvo.> (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_gt_date);
CREATE FUNCTION brenvo.text_ge_number(text, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.>=) $2::text' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_ge_text(numeric, text) RETURNS boolean
  AS 'SELECT $1::text OPERATOR(pg_catalog.>=) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_ge_number(timestamp, numeric) RETURNS boolean
  AS 'SELECT $1 OPERATOR(pg_catalog.>=) (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($2 OPERATOR(pg_catalog.*) interval ''1 day''))'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_ge_date(numeric, timestamp) RETURNS boolean
  AS 'SELECT (timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')) OPERATOR(pg_catalog.>=) $2'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.>= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = brenvo.text_ge_number);
CREATE OPERATOR brenvo.>= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_ge_text);
CREATE OPERATOR brenvo.>= (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = brenvo.date_ge_number);
CREATE OPERATOR brenvo.>= (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = brenvo.number_ge_date);
CREATE FUNCTION brenvo.date_of_days(numeric) RETURNS timestamp
  AS 'SELECT timestamp ''1899-12-30'' OPERATOR(pg_catalog.+) ($1 OPERATOR(pg_catalog.*) interval ''1 day'')'
  LANGUAGE sql IMMUTABLE STRICT;
CREATE CAST (numeric AS timestamp) WITH FUNCTION brenvo.date_of_days(numeric) AS ASSIGNMENT;
CREATE CAST (text AS timestamp) WITH FUNCTION brenvo.to_date(text) AS ASSIGNMENT;
CREATE CAST (text AS numeric) WITH FUNCTION brenvo.to_number(text) AS ASSIGNMENT;
CREATE CAST (timestamp AS text) WITH FUNCTION brenvo.to_char(timestamp) AS ASSIGNMENT;
CREATE FUNCTION brenvo.call_routine(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_call' LANGUAGE C VOLATILE;
CREATE FUNCTION brenvo.call_as_owner(text, text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_call_as_owner'
  LANGUAGE C VOLATILE SECURITY DEFINER SET search_path = public, brenvo, pg_catalog, pg_temp;
CREATE FUNCTION brenvo.routines() RETURNS TABLE (name text, is_function boolean, params text, result text)
  AS 'MODULE_PATHNAME', 'brenvo_routines' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.install_routines() RETURNS bigint AS 'MODULE_PATHNAME', 'brenvo_install_routines'
  LANGUAGE C VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp;
CREATE FUNCTION brenvo.get_var(text) RETURNS text AS 'MODULE_PATHNAME', 'brenvo_get_var' LANGUAGE C STABLE;
CREATE FUNCTION brenvo.set_var(text, text) RETURNS void AS 'MODULE_PATHNAME', 'brenvo_set_var' LANGUAGE C VOLATILE;
CREATE FUNCTION brenvo.row_trigger() RETURNS trigger LANGUAGE plpgsql
  SET search_path = public, brenvo, pg_catalog AS $$
DECLARE
  old_key numeric;
  new_key numeric;
BEGIN
  IF TG_OP <> 'INSERT' THEN
    EXECUTE pg_catalog.format('SELECT ($1).%I', TG_ARGV[1]) INTO old_key USING OLD;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    EXECUTE pg_catalog.format('SELECT ($1).%I', TG_ARGV[1]) INTO new_key USING NEW;
  END IF;
  IF old_key IS NOT NULL THEN
    EXECUTE TG_ARGV[0] USING old_key;
  END IF;
  IF new_key IS NOT NULL AND new_key IS DISTINCT FROM old_key THEN
    EXECUTE TG_ARGV[0] USING new_key;
  END IF;
  RETURN NULL;
END
$$;
