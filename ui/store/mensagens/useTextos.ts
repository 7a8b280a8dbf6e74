import { useConsulta } from '../../core';
import { consultaTextosLoja, consultaTextosRobux } from './consultas';
import { salvarPasso, type AreaTextos } from './escritas';
import type { SalvarPasso } from './Passos';
import { guardadosDoPasso, lerTextosCompra, type TextosCompra } from './regras';
import type { Passo } from './passos';

const SEMPRE = { fresco: 0 };

/** An area's purchase texts, read again on opening, with the save every step list needs. */
export function useTextos(
  assinatura: string,
  area: AreaTextos,
): {
  textos: TextosCompra | null;
  erro: string | null;
  guardados: (p: Passo) => Record<string, string>;
  salvar: SalvarPasso;
} {
  const r = useConsulta(
    area === 'loja' ? consultaTextosLoja : consultaTextosRobux,
    [assinatura],
    SEMPRE,
  );
  const textos = r.dados === undefined ? null : lerTextosCompra(r.dados);
  return {
    textos,
    erro: r.erro,
    guardados: (p) => guardadosDoPasso(textos, p),
    salvar: (p, campos, inicio, fresco) =>
      salvarPasso(assinatura, area, p, textos, inicio, campos, fresco),
  };
}
